#pragma once
// The debugger screen as the commands reach it (CommandScreen): SOURCE,
// INFO, the breakpoint marks, COLORS, BW and HELP in their windowed forms,
// with the keyboard of its dialogs and the folder of colors.05k.

#include <filesystem>
#include <string_view>

#include "commands/command_screen.h"
#include "platform/keyboard.h"
#include "screen/debugger_screen.h"

namespace zev {

class ScreenWithDialogs : public DebuggerScreen, public CommandScreen {
 public:
  ScreenWithDialogs(plat::Screen& screen, SimContext& context, DebugWindow& debug,
                    plat::Keyboard& keyboard, std::filesystem::path folder)
      : DebuggerScreen(screen, context, debug), keyboard_(keyboard), folder_(std::move(folder)) {}

  plat::Keyboard& Keyboard() { return keyboard_; }
  const std::filesystem::path& Folder() const { return folder_; }

  // CommandScreen.
  void ToggleSourceDisplay() override;
  void ShowSourceInfo() override;
  bool RedrawBreakpointMarks() override;
  void RunColoursDialog() override;
  void ShowMonochrome() override;
  void OpenHelp(std::string_view words) override;

 private:
  void RedrawWithColours();

  plat::Keyboard& keyboard_;
  std::filesystem::path folder_;
};

// F10 and HELP on screen: the topic index, or the topic of `words`.
void OpenHelpWindow(ScreenWithDialogs& screen, std::string_view words);
void OpenHelpWindow(ScreenWithDialogs& screen, plat::Keyboard& keyboard, std::string_view words);

}  // namespace zev
