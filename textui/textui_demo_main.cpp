// A look at every widget of the kit in a real terminal. F10 opens the menu,
// other keys are named on the status line, Alt-X quits. With --ctrl-c-ends
// Ctrl-C ends the demo as a signal would.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/child_program.h"
#include "platform/console_window.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/terminal.h"
#include "textui/dir_picker.h"
#include "textui/help_window.h"
#include "textui/input_field.h"
#include "textui/menu.h"
#include "textui/pick_list.h"
#include "textui/popup_window.h"

namespace {

using plat::Key;
namespace keys = plat::keys;

// Attributes follow the PC text layout, background in the high four bits and foreground in the low
// four: 0x17 is light grey on blue, 0x1F bright white on blue, 0x70 black on light grey.
constexpr uint8_t kBackground = 0x17;
constexpr uint8_t kTitle = 0x1F;
constexpr uint8_t kStatus = 0x70;

// A hex escape takes in every hex digit that follows it, so a digit or a letter from a to f typed
// straight after one would change the character. Here each run of escapes is followed by a space
// or a line break.
constexpr const char* kHelp =
    "@topic Using the demo\n"
    "F10 opens the menu on the bottom row.\n"
    "Arrows move, Enter chooses, Esc goes back.\n"
    "Every other key is named on the status line.\n"
    "Alt-X ends the demo.\n"
    "@topic Characters\n"
    "Box: \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90 \xe2\x95\x94\xe2\x95\x90\xe2\x95\x97  "
    "Shades: \xe2\x96\x91\xe2\x96\x92\xe2\x96\x93\xe2\x96\x88  "
    "Arrows: \xe2\x86\x91\xe2\x86\x93\xe2\x86\x92\xe2\x86\x90\n"
    "@topic Colours\n"
    "The sixteen PC colours appear on the main screen.\n";

// Numbering starts at 1 because RunMenu takes code 0 to mean that there is nothing to perform.
enum Code { kWindow = 1, kList, kInput, kHelpItem, kFiles, kShell, kColours, kQuit, kAbout };

// Entries with a submenu carry 100 and 101, outside Code, while Help and Quit have an empty
// submenu and carry a Code that Perform acts on directly.
std::vector<tui::BarItem> BuildBar() {
  tui::BarItem widgets{{"Widgets", 100, "Windows, lists and fields"}, 4, {}};
  widgets.sub.items = {
      {"Window", kWindow, "A framed window that restores what it covers"},
      {"Pick list", kList, "Choose one of forty entries"},
      {"Input field", kInput, "Edit a line of text"},
      {"Files", kFiles, "Pick a file from the current folder"},
  };
  tui::BarItem system{{"System", 101, "Hand the terminal to a shell"}, 20, {}};
  system.sub.items = {
      {"Shell", kShell, "Run $SHELL; type exit to come back"},
      {"Colours", kColours, "Switch between colour and monochrome"},
  };
  return {widgets, system, {{"Help", kHelpItem, "The help window"}, 36, {}},
          {{"Quit", kQuit, "End the demo"}, 48, {}}};
}

// The three references are borrowed from main, so those objects must outlive the Demo. Actions
// report back by setting status, which the next DrawMain shows.
struct Demo {
  plat::Screen& screen;
  plat::Keyboard& keyboard;
  plat::TerminalSession& terminal;
  tui::HelpText help = tui::ParseHelpText(kHelp);
  std::string status = "Press F10 for the menu, Alt-X to quit.";
  bool monochrome = false;
};

// Repaints the whole screen on every turn of the main loop, so an action need not redraw what it
// covered.
void DrawMain(Demo& demo) {
  plat::Screen& screen = demo.screen;
  screen.FillRect(plat::kFullScreen, 0xB0, kBackground);
  screen.DrawFrame(plat::Rect{20, 4, 61, 12}, kTitle, kTitle, " Kit demo ", plat::FrameStyle::kDouble);
  screen.FillRect(plat::Rect{21, 5, 60, 11}, ' ', kTitle);
  screen.WriteAt(6, 23, "The text-mode window kit", kTitle);
  // Sixteen swatches of two cells each start at column 23, the last at 23 + 30 = 53, inside the
  // box. The 0x10 keeps the blue background, so colour 1 becomes 0x11, blue on blue, and merges
  // with the box.
  for (int colour = 0; colour < 16; ++colour) {
    screen.WriteAt(8, 23 + 2 * colour, "\xdb\xdb", static_cast<uint8_t>(colour | 0x10));
  }
  screen.WriteAt(10, 23, "Blink:", kTitle);
  // 0x9E is yellow on blue (0x1E) with the blink bit 0x80 added.
  screen.WriteAt(10, 30, "ZEV05K", 0x9E);
  std::string status = " " + demo.status;
  // Pads a short status so that the bar spans the row, and cuts a long one at the screen's width.
  status.resize(plat::kScreenCols, ' ');
  screen.WriteAt(24, 1, status, kStatus);
  screen.WriteAt(25, 1, std::string(plat::kScreenCols, ' '), kStatus);
  screen.WriteAt(25, 2, "F10-menu  Alt-X-quit", kStatus);
  screen.SetCursor(24, 2);
  screen.Flush();
}

void ShowWindow(Demo& demo) {
  tui::PopupWindow window(demo.screen, plat::Rect{10, 6, 50, 14}, " Window ");
  window.Write(2, 3, "This window saves the screen it covers", 0x1F);
  window.Write(3, 3, "and gives it back when it closes.", 0x1F);
  window.Write(5, 3, "Press any key.", 0x1E);
  // The flush precedes the wait so that the text is visible while ReadKey blocks. The key is
  // dropped: F10 pressed here does not open the menu.
  demo.screen.Flush();
  demo.keyboard.ReadKey();
}

void ShowList(Demo& demo) {
  std::vector<std::string> entries;
  for (int i = 1; i <= 40; ++i) entries.push_back("Entry " + std::to_string(i));
  tui::PickListOptions options;
  options.left = 30;
  options.top = 5;
  options.bottom = 15;
  options.header = " Pick ";
  tui::PickResult result = tui::PickList(entries, options).Run(demo.screen, demo.keyboard);
  // The index is used only after a choice. It counts from 0 while the labels count from 1, so
  // index 2 reports "Entry 3".
  demo.status = result.outcome == tui::PickOutcome::kChosen ? "Picked " + entries[result.index]
                                                            : "No pick";
}

void ShowInput(Demo& demo) {
  tui::PopupWindow window(demo.screen, plat::Rect{15, 10, 65, 12}, " Input ");
  tui::InputFieldOptions field;
  field.row = 11;
  field.col = 17;
  field.prompt = "Name: ";
  // Prompt and field together take at most 6 + 40 columns from column 17, ending at 62, short of
  // the frame at 65.
  field.width = 40;
  field.maxLength = 64;
  field.promptAttr = 0x1F;
  field.fieldAttr = 0x30;
  tui::InputResult result = tui::EditLine(demo.screen, demo.keyboard, field, "prog.asm");
  window.Close();
  demo.status = result.escaped ? "Input abandoned" : "Input: " + result.text;
}

void ShowFiles(Demo& demo) {
  tui::DirPickResult result = tui::PickFileName(demo.screen, demo.keyboard, "*");
  demo.status = result.status == tui::DirPickStatus::kChosen ? "File: " + result.name : "No file";
}

void RunShell(Demo& demo) {
  demo.terminal.Suspend();
  std::printf("\r\n *** Type exit to return to the demo ***\r\n\r\n");
  // The child writes to the terminal by itself, not through this program's stdio buffer, so the
  // notice must be flushed before the child starts or it could appear after the shell's output.
  std::fflush(stdout);
  plat::ChildResult result = plat::RunChildProgram({plat::ShellProgram()}, demo.terminal);
  demo.status = result.started ? "Back from the shell (" + std::to_string(result.exitCode) + ")"
                               : "Shell not started: " + result.error;
}

// Performs one item; true when the demo should end.
bool Perform(Demo& demo, int code) {
  // A code without a case of its own, such as a bar entry's 100, changes nothing and keeps the
  // demo running.
  switch (code) {
    case kWindow: ShowWindow(demo); break;
    case kList: ShowList(demo); break;
    case kInput: ShowInput(demo); break;
    case kFiles: ShowFiles(demo); break;
    case kShell: RunShell(demo); break;
    case kHelpItem: tui::HelpWindow(demo.help).Run(demo.screen, demo.keyboard); break;
    case kColours:
      demo.monochrome = !demo.monochrome;
      demo.screen.SetMonochrome(demo.monochrome);
      break;
    case kQuit: return true;
    default: break;
  }
  return false;
}

bool RunMenu(Demo& demo) {
  tui::Menu menu(BuildBar());
  bool quit = false;
  int code = menu.Choose(demo.screen, demo.keyboard);
  // The menu is erased before the item runs, so the item's window does not open over it, and also
  // when nothing was chosen.
  menu.Erase(demo.screen);
  if (code != 0) quit = Perform(demo, code);
  return quit;
}

}  // namespace

int main(int argc, char** argv) {
  // --ctrl-c-ends: Ctrl-C raises SIGINT instead of arriving as a key.
  plat::TerminalOptions options;
  // Only the first argument is looked at, and it must match exactly. The argc test comes first so
  // that argv[1] is read only when it exists.
  options.interruptIsKey = !(argc > 1 && std::string(argv[1]) == "--ctrl-c-ends");
  plat::TerminalSession terminal;
  plat::TerminalOpenResult opened = terminal.Open(options);
  if (!opened.ok) {
    std::fprintf(stderr, "textui_demo: %s\n", opened.error.c_str());
    return 1;
  }
  // Needs the opened terminal, hence the early return above. Being declared later, screen and demo
  // are also destroyed before the terminal they refer to.
  plat::Screen screen(terminal.GetDisplay());
  Demo demo{screen, terminal.GetKeyboard(), terminal};
  bool quit = false;
  // Each turn paints, then blocks for one key, so a status set by an action appears at the start
  // of the next turn.
  while (!quit) {
    DrawMain(demo);
    Key key = demo.keyboard.ReadKey();
    if (key == keys::F(10)) {
      quit = RunMenu(demo);
    } else if (key == keys::Alt('X')) {
      quit = true;
    } else if (key == keys::F(1)) {
      tui::HelpWindow(demo.help).Run(demo.screen, demo.keyboard);
    } else {
      demo.status = "Last key: " + plat::KeyName(key);
    }
  }
  terminal.Close();
  return 0;
}
