#pragma once
// F6: notes typed into a log file while debugging, over the DEBUG window.
// The first use asks for the file and writes the date line; later uses go
// straight to the ">" prompt and add to the same file, which stays open
// until QUIT.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/output_file.h"
#include "platform/screen.h"

namespace zev {

// " file accessed on 12-22-2026   9:5:2": no leading zeros.
std::string LogHeaderLine(const plat::DateTime& when);

class LogWindow {
 public:
  // Relative file names are taken from `folder`.
  LogWindow(plat::Clock& clock, std::filesystem::path folder)
      : clock_(clock), folder_(std::move(folder)) {}

  // Opens or re-shows the window until Esc. An empty text, or the reason
  // when the log file could not be opened (the window is gone then).
  std::string Run(plat::Screen& screen, plat::Keyboard& keyboard, std::uint8_t highlight);
  // At QUIT.
  void Close();

  bool IsOpen() const { return file_.IsOpen(); }
  const std::filesystem::path& FileName() const { return name_; }

 private:
  enum class Opened { kOpen, kCancelled, kFailed };
  Opened AskAndOpen(plat::Screen& screen, plat::Keyboard& keyboard, std::uint8_t highlight,
                    std::string& error);
  void TypeLines(plat::Screen& screen, plat::Keyboard& keyboard, std::uint8_t highlight);

  plat::Clock& clock_;
  std::filesystem::path folder_;
  std::filesystem::path name_;
  plat::OutputFile file_;
  plat::SavedRect shown_;  // the window as it was left, for the next F6
};

}  // namespace zev
