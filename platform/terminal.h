// The terminal back end: an ncursesw screen and a keyboard reading the
// terminal's bytes. Only this back end touches the terminal. The terminal is
// restored on Close, at exit, on SIGINT/SIGTERM/SIGHUP and after a crash
// signal.
#pragma once

#include <memory>
#include <string>

#include "platform/hand_over.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace plat {

struct TerminalOptions {
  bool monochrome = false;     // BW asked for; also when the terminal has no colour
  // Ctrl-C arrives as the key ^C (code 3), as on a PC; when false it raises
  // SIGINT, which restores the terminal and ends the program.
  bool interruptIsKey = true;
};

struct TerminalOpenResult {
  bool ok = false;
  std::string error;
};

class TerminalSession final : public TerminalHandOver {
 public:
  TerminalSession();
  ~TerminalSession() override;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Takes over the terminal on standard input/output. Fails when standard
  // input or output is not a terminal, or another session is open.
  TerminalOpenResult Open(const TerminalOptions& options);
  void Close();
  bool IsOpen() const;

  // Valid while open.
  Display& GetDisplay();
  Keyboard& GetKeyboard();
  Clock& GetClock();

  void Suspend() override;
  void ResumeKeyboard() override;
  void Resume() override;

  // Whether the locale is UTF-8 (CP437 drawn as Unicode) or not (the
  // terminal's line-drawing set stands in for the box characters).
  bool Utf8() const;
  bool HasColour() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
