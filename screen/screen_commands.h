#pragma once
// The commands of the debugger screen: COLORS (19), BW (32) and HELP (29)
// in its windowed form. Without a screen COLORS and BW still keep the
// colours (and colors.05k) right for the next run on screen, and HELP
// prints.

#include <filesystem>
#include <span>
#include <vector>

#include "commands/command_context.h"
#include "commands/dispatcher.h"
#include "platform/keyboard.h"
#include "screen/debugger_screen.h"

namespace zev {

std::span<const CommandBinding> ScreenCommandBindings();

// The screen's commands in front of `families`, so that its HELP wins.
std::vector<CommandFamily> WithScreenCommands(std::vector<CommandFamily> families);

// What the screen's commands need beyond the context: the screen itself,
// the keyboard of its dialogs and the folder of colors.05k. Plugged into
// the machine's hooks as its ScreenRefresh.
class ScreenWithDialogs : public DebuggerScreen {
 public:
  ScreenWithDialogs(plat::Screen& screen, SimContext& context, DebugWindow& debug,
                    plat::Keyboard& keyboard, std::filesystem::path folder)
      : DebuggerScreen(screen, context, debug), keyboard_(keyboard), folder_(std::move(folder)) {}

  plat::Keyboard& Keyboard() { return keyboard_; }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  plat::Keyboard& keyboard_;
  std::filesystem::path folder_;
};

// COLORS, BW and HELP as the prompt keys and the command table reach them.
void ColoursCommand(SimContext& context, const CommandArgs& args);
void MonochromeCommand(SimContext& context, const CommandArgs& args);
void ScreenHelpCommand(SimContext& context, const CommandArgs& args);

// F10 and HELP on screen: the topic index, or the topic of `words`.
void OpenHelpWindow(ScreenWithDialogs& screen, std::string_view words);
void OpenHelpWindow(ScreenWithDialogs& screen, plat::Keyboard& keyboard, std::string_view words);

}  // namespace zev
