/*
 * Sends text either to a file or device, or to a child process running the print command. Open
 * chooses by the setting, and at most one of file_ and jobFd_ is active, which is how Write and
 * Close tell where to go.
 */
#include "platform/printer_sink.h"

#include <cerrno>
#include <cstdlib>

#include "platform/child_program.h"

namespace plat {

std::optional<std::string> PrinterSetting(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool PrinterSink::StartJob() {
  if (FindProgram(kPrintCommand, "").empty()) {
    errno = ENOENT;
    return false;
  }
  const auto child = StartFedChild({kPrintCommand});
  if (!child) return false;
  jobPid_ = child->pid;
  jobFd_ = child->input;
  return true;
}

bool PrinterSink::Open() {
  if (IsOpen()) return true;
  if (setting_) return file_.Open(*setting_, OutputMode::kAppend);
  return StartJob();
}

bool PrinterSink::Write(std::string_view text) {
  if (file_.IsOpen()) {
    // Flushing each time bypasses the file's gathering, so a refused write shows in this call.
    if (file_.Write(text) && file_.Flush()) return true;
  } else if (jobFd_ >= 0) {
    if (SendToChild(FedChild{jobPid_, jobFd_}, text)) return true;
  } else {
    return false;
  }
  // Close can change errno; the caller needs the failed write's value.
  const int error = errno;
  Close();
  errno = error;
  return false;
}

bool PrinterSink::Close() {
  if (file_.IsOpen()) return file_.Close();
  if (jobFd_ < 0) return true;
  FedChild job{jobPid_, jobFd_};
  jobFd_ = -1;
  jobPid_ = -1;
  return FinishFedChild(job) == 0;
}

}  // namespace plat
