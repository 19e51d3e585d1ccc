#pragma once
// What the commands ask of the debugger screen beyond the chip's refresh
// hooks. The program plugs its screen into the context; without one
// (zev05k --batch) the commands print or keep their settings instead.

#include <string_view>

namespace zev {

class CommandScreen {
 public:
  virtual ~CommandScreen() = default;
  // SOURCE: the source window on or off (the setting and the window).
  virtual void ToggleSourceDisplay() = 0;
  // INFO: file, line, address and disassembly of the source cursor line.
  virtual void ShowSourceInfo() = 0;
  // After BR: the marks redrawn in the source window where it is shown;
  // false when the caller must refresh the code area instead.
  virtual bool RedrawBreakpointMarks() = 0;
  // COLORS: the dialog, the screen in the new colours, colors.05k saved.
  virtual void RunColoursDialog() = 0;
  // BW: the screen drawn again in the monochrome colours already set.
  virtual void ShowMonochrome() = 0;
  // HELP: the help window on the topic index, or on the topic of `words`.
  virtual void OpenHelp(std::string_view words) = 0;
};

}  // namespace zev
