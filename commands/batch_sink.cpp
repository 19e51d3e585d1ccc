#include "commands/batch_sink.h"

#include <istream>
#include <string>

#include "platform/text_files.h"

namespace zev {
namespace {

// As many characters as a script line keeps; the rest of a longer line is
// read and dropped, so input without line ends (/dev/zero) cannot fill memory.
constexpr std::size_t kMaxLineKept = 255;

}  // namespace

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
  if (!plat::ReadBoundedLine(in_, line, kMaxLineKept)) {
    // The input has ended: a prompt still open is ended as by Enter, so
    // what the command prints next starts a line of its own.
    sink_.EndPendingLine();
    sink_.Flush();
    return false;
  }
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
