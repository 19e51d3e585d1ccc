#include "workbench/workbench_commands.h"

#include <optional>

#include "workbench/assemble_command.h"
#include "workbench/child_programs.h"
#include "workbench/help_command.h"
#include "workbench/menu_items.h"
#include "workbench/start_up.h"

namespace tarn {
namespace {

constexpr char kReadFilePrompt[] = " Read file";
constexpr char kUnusableName[] = "noname";

// A workbench command with its action.
struct CommandEntry {
  int code;
  void (*run)(Workbench& workbench, Shell& shell);
};

// Menu items that start an activity close the menu before it runs.
bool LeavesMenu(int code) {
  return code == kMenuEdit || code == kMenuLoad || code == kMenuDirectory ||
         code == kMenuAssemble || code == kMenuQuit;
}

}  // namespace

Workbench::Workbench(Shell& shell) : shell_(shell), menu_(BuildMenu()) {
  menu_.SetItemText([this](int code) { return ItemText(code, shell_.settings); });
}

// F3 and the menu's Load: a name that exists or can be made is opened by the
// main loop once the current window has closed.
void Workbench::Load() {
  const std::optional<std::string> name = shell_.editor.PromptFileName(kReadFilePrompt);
  if (!name || name->empty() || shell_.editor.Ended()) return;
  if (!ExistsOrCanCreate(*name)) {
    shell_.startName = kUnusableName;
    return;
  }
  if (shell_.editor.CloseCurrentWindow()) shell_.startName = *name;
}

// The menu's Load closes the window first (with the save question) and then
// asks for the name; Esc at the question keeps the window and asks nothing.
void Workbench::MenuLoad() {
  if (!shell_.editor.CloseCurrentWindow()) return;
  const std::optional<std::string> name = shell_.editor.PromptFileName(kReadFilePrompt);
  if (!name || name->empty()) return;
  shell_.startName = ExistsOrCanCreate(*name) ? *name : kUnusableName;
}

// Quit ends the program with the last window. A Quit that leaves a window
// open (the save-as name abandoned, or other windows left) is not kept as a
// standing order, just as for the exit keys: a later F3 or F6 that closes
// the last window reopens instead of ending.
void Workbench::Quit() {
  shell_.editor.SaveAndCloseCurrentWindow();
  shell_.quit = shell_.editor.Ended();
}

bool Workbench::WorkbenchCommand(int code) {
  static constexpr CommandEntry kCommands[] = {
      {kCodeAssemble, [](Workbench&, Shell& s) { AssembleCurrentWindow(s); }},
      {kCodeMenu, [](Workbench& w, Shell&) { w.RunMenu(); }},
      {kCodeLoad, [](Workbench& w, Shell&) { w.Load(); }},
      {kCodeSave, [](Workbench&, Shell& s) { s.editor.SaveCurrentWindow(); }},
      {kCodeCommandLine, [](Workbench&, Shell& s) { s.editor.StuffKeys(s.commandLineName + "\r"); }},
      {kCodeHelp, [](Workbench&, Shell& s) { Help(s); }},
      {kCodeDosShell, [](Workbench&, Shell& s) { DosShell(s); }},
      {kCodeTerminal, [](Workbench&, Shell& s) { s.serial.Run(); }},
      {kCodeSimulator, [](Workbench&, Shell& s) { RunSimulator(s); }},
      {kCodeBoard, [](Workbench&, Shell& s) { RunBoardProgram(s); }},
  };
  for (const CommandEntry& entry : kCommands) {
    if (entry.code == code) {
      entry.run(*this, shell_);
      break;
    }
  }
  return shell_.quit;
}

bool Workbench::RunMenu() {
  bool quit = false;
  for (;;) {
    const int code = menu_.Choose(shell_.screen, shell_.keyboard);
    if (code == 0) break;
    const bool leave = LeavesMenu(code);
    if (leave) menu_.Erase(shell_.screen);
    quit = MenuAction(code);
    if (leave || quit) break;
  }
  if (menu_.Shown()) menu_.Erase(shell_.screen);
  shell_.editor.RedrawAll();
  return quit;
}

bool Workbench::MenuAction(int code) {
  if (StepSetting(code, shell_.settings)) {
    if (IsLineSetting(code) && shell_.serial.IsOpen()) shell_.serial.Reopen(shell_.settings.line);
    return false;
  }
  switch (code) {
    case kMenuHelp: Help(shell_); break;
    case kMenuLoad: MenuLoad(); break;
    case kMenuSave: shell_.editor.SaveCurrentWindow(); break;
    case kMenuDirectory: DirectoryPicker(shell_); break;
    case kMenuQuit: Quit(); return shell_.quit;
    case kMenuAssemble: AssembleCurrentWindow(shell_); break;
    default: break;  // Edit: back to the editor
  }
  return false;
}

}  // namespace tarn
