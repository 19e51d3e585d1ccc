#pragma once
// The DEBUG window: rows 20-24, columns 2-79, where every command line and
// every line of command output appears. Text scrolls up from the bottom row
// and wraps at the right edge, as in a text window; the cursor follows the
// text. The platform's console window does the teletype work.

#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "platform/console_window.h"
#include "platform/screen.h"
#include "simcore/sim_hooks.h"

namespace zev {

inline constexpr plat::Rect kDebugArea{2, 20, 79, 24};

class DebugWindow : public MessageSink, public MessageOutput {
 public:
  explicit DebugWindow(plat::Screen& screen) : screen_(screen), console_(screen, kDebugArea, 0x1F) {}

  // MessageSink and MessageOutput.
  void WriteLine(std::string_view text) override;
  void Write(std::string_view text) override;
  void Bell() override;
  // The printer copy is plugged in by printer echo; the window drops it.
  void EchoWrite(std::string_view) override {}
  void EchoWriteLine(std::string_view) override {}

  // Backspace, blank, backspace: one typed character taken back.
  void EraseLastChar();
  // A line end unless the cursor already stands at the start of a line.
  void EndOpenLine() override;
  bool AtLineStart() const { return Col() == 1; }
  // Clears the window and puts the cursor on its first row (after a full
  // redraw).
  void Clear();
  // The window's text and cursor, kept over a full redraw (COLORS, BW) and
  // put back in the new text colour, so no line of output is lost.
  struct Kept {
    std::string rows[5];
    int row = 1;
    int col = 1;
  };
  Kept Keep() const;
  void PutBack(const Kept& kept);
  // Puts the screen's cursor where the next character goes.
  void PlaceCursor();
  // Output before the screen is first drawn is held back, and shown once
  // the window exists.
  void Hold() { holding_ = true; }
  void Release();
  // The text colour slot, set by every full redraw.
  void SetTextAttr(std::uint8_t attr) { console_.SetAttr(attr); }

  // Line ends written so far: output since a prompt shows as a change.
  long LinesEnded() const { return linesEnded_; }

  int Row() const { return console_.WhereY(); }  // 1-based inside the window
  int Col() const { return console_.NextColumn(); }

 private:
  plat::Screen& screen_;
  plat::ConsoleWindow console_;
  bool holding_ = false;
  std::string held_;
  long linesEnded_ = 0;
};

}  // namespace zev
