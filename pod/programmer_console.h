// Where the programmer talks to the user: the DEBUG window's text (with the
// progress numbers written over with backspaces), single keys, the command
// area, and the menu. The screen and the headless mode each provide one.
#pragma once

#include <string>
#include <string_view>

namespace zev {

// What the menu returned.
struct MenuPick {
  enum class Kind { kItem, kEscape, kCtrlP, kFailed };
  Kind kind = Kind::kEscape;
  int item = 0;  // 1..9 for kItem
};

class ProgrammerConsole {
 public:
  virtual ~ProgrammerConsole() = default;
  // Text at the cursor: '\n' ends the line, '\b' moves back one column.
  virtual void Write(std::string_view text) = 0;
  // Cursor to column 1 and the line cleared to its end.
  virtual void ClearLine() = 0;
  virtual void ClearCommandArea() = 0;
  // Waits for any key; false when no more input will come.
  virtual bool WaitKey() = 0;
  // The programmer's menu with `highlighted` (1..9) marked first.
  virtual MenuPick ChooseItem(int highlighted) = 0;
  // The part did not answer, or did not verify (a script's exit status).
  virtual void Failed() {}

  void WriteLine(std::string_view text) {
    Write(text);
    Write("\n");
  }
};

}  // namespace zev
