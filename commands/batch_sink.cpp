#include "commands/batch_sink.h"

namespace zev {

void BatchSink::WriteLine(std::string_view text) {
  out_ << text << '\n';
  lineOpen_ = false;
}

void BatchSink::Write(std::string_view text) {
  if (text.empty()) return;
  out_ << text;
  lineOpen_ = text.back() != '\n';
}

void BatchSink::EndPendingLine() {
  if (lineOpen_) WriteLine("");
}

void BatchSink::Flush() { out_.flush(); }

bool StreamLineInput::ReadLine(std::string& line) {
  // A program driving zev05k through pipes sees all output of a command
  // before zev05k waits for the next line.
  sink_.Flush();
  if (!std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (interrupt_ != nullptr) *interrupt_ = 0;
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
