#include "commands/script_file.h"

#include <algorithm>

#include "commands/sim_context.h"
#include "platform/text_files.h"
#include "simcore/machine.h"

namespace zev {

namespace {

// A script line is echoed whole up to this length; the rest of a longer
// line (a binary file has no line ends) is read and dropped.
constexpr std::size_t kMaxEcho = 255;

// A DOS text file ends at its Ctrl-Z (the workbench editor writes one after
// the last line); whatever follows it is not part of the text.
constexpr int kCtrlZ = 0x1A;

}  // namespace

bool ScriptFile::Open(const std::filesystem::path& file) {
  Close();
  auto stream = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!*stream) return false;
  return Open(std::move(stream));
}

bool ScriptFile::Open(std::unique_ptr<std::istream> lines) {
  Close();
  if (lines == nullptr) return false;
  file_ = std::move(lines);
  active_ = true;
  return true;
}

void ScriptFile::Close() {
  file_.reset();
  active_ = false;
  waiting_ = false;
  counter_ = 0;
  goStopped_ = false;
  gotilStopped_ = false;
}

bool ScriptFile::CountChainedOpen() {
  if (++chain_ <= kMaxScriptChain) return true;
  chain_ = 0;
  Close();
  return false;
}

bool ScriptFile::NextLine(MessageSink& sink, std::string& line) {
  if (!active_ || waiting_) return false;
  // An empty file still gives one (empty) line, as reading a text file at
  // its end does: the script ends on it and its empty command is refused.
  std::string whole;
  plat::ReadBoundedLine(*file_, whole, kMaxEcho, kCtrlZ);
  if (!whole.empty() && whole.back() == '\r') whole.pop_back();
  sink.WriteLine(whole);
  lineFromScript_ = true;
  const auto cut = whole.find_first_of(";\r");
  line = whole.substr(0, std::min<std::size_t>(cut, kCommandLineWidth));
  if (plat::AtTextEnd(*file_, kCtrlZ)) {
    Close();
    sink.WriteLine(kEndOfScript);
  }
  return true;
}

void ScriptFile::Wait(MessageSink& sink, uint16_t cycles, PendingResume& resume) {
  if (!active_) {
    sink.WriteLine(kWaitWithoutScript);
    return;
  }
  if (cycles >= 0x8000) {
    sink.WriteLine(kWaitTooLarge);
    sink.Bell();
    return;
  }
  waiting_ = true;
  counter_ = cycles;
  chain_ = 0;
  if (goStopped_) {
    goStopped_ = false;
    resume.go = true;
  }
  if (gotilStopped_) {
    gotilStopped_ = false;
    resume.gotil = true;
    resume.gotilTarget = gotilTarget_;
  }
}

void ScriptFile::WaitCountdown(Machine& machine, const RunMarkers& run, uint32_t cycles) {
  if (!waiting_) return;
  counter_ -= static_cast<int32_t>(std::min<uint32_t>(cycles, 0x10000));
  if (counter_ > 0) return;
  waiting_ = false;
  machine.HaltRequested = true;
  if (run.freeRun) goStopped_ = true;
  if (run.runUntil) {
    gotilStopped_ = true;
    gotilTarget_ = run.target;
  }
}

}  // namespace zev
