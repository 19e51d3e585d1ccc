#include "commands/batch_sink.h"

namespace zev {

void BatchSink::WriteLine(std::string_view text) {
  out_ << text << '\n';
  out_.flush();
  lineOpen_ = false;
}

void BatchSink::Write(std::string_view text) {
  if (text.empty()) return;
  out_ << text;
  out_.flush();
  lineOpen_ = text.back() != '\n';
}

void BatchSink::EndPendingLine() {
  if (lineOpen_) WriteLine("");
}

bool StreamLineInput::ReadLine(std::string& line) {
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  sink_.EndPendingLine();
  return true;
}

int StreamLineInput::ReadKey() {
  std::string line;
  if (!ReadLine(line)) return 0;
  return line.empty() ? 13 : static_cast<unsigned char>(line[0]);
}

bool InterruptKeyPoll::TakeWaitingKey() {
  if (flag_ == 0) return false;
  flag_ = 0;
  return true;
}

}  // namespace zev
