// The printer of block print, printer echo and TESTPORT: the file or device
// named by the program's printer setting (TARN05K_PRINTER, ZEV05K_PRINTER),
// else a job of the lp command fed through its standard input; the job
// prints when the sink closes. A printer that stops reading never ends or
// stops the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/output_file.h"

namespace plat {

inline constexpr const char* kPrintCommand = "lp";

// The value of a printer setting; nullopt when it is unset or empty.
std::optional<std::string> PrinterSetting(const char* variable);

class PrinterSink {
 public:
  // setting: a file or device; nullopt for the lp command.
  explicit PrinterSink(std::optional<std::string> setting = std::nullopt)
      : setting_(std::move(setting)) {}
  ~PrinterSink() { Close(); }
  PrinterSink(const PrinterSink&) = delete;
  PrinterSink& operator=(const PrinterSink&) = delete;

  // Another setting takes effect at the next Open.
  void SetSetting(std::optional<std::string> setting) { setting_ = std::move(setting); }
  const std::optional<std::string>& Setting() const { return setting_; }

  // False (errno; ENOENT when there is no setting and no lp) when the
  // printer cannot be reached. Appends to a file.
  bool Open();
  bool IsOpen() const { return file_.IsOpen() || jobFd_ >= 0; }
  // Sent at once; false (and the printer closed) when it was not taken.
  bool Write(std::string_view text);
  // Ends the job; false when the lp command failed or the file's last bytes
  // were not written.
  bool Close();

 private:
  bool StartJob();

  std::optional<std::string> setting_;
  OutputFile file_;
  int jobFd_ = -1;
  int jobPid_ = -1;
};

}  // namespace plat
