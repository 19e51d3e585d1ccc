#pragma once
// The workbench commands the editor hands back to the shell (codes 155..165
// and 167), and the pull-down menu.

#include "textui/menu.h"
#include "workbench/shell.h"

namespace tarn {

// Editor command codes of the workbench keys.
enum WorkbenchCode : int {
  kCodeAssemble = 155,      // F4
  kCodeMenu = 157,          // F10
  kCodeLoad = 158,          // F3
  kCodeSave = 159,          // F2
  kCodeCommandLine = 160,   // Ctrl-F3
  kCodeHelp = 161,          // F1
  kCodeDosShell = 162,      // F9
  kCodeTerminal = 163,      // F7
  kCodeSimulator = 165,     // F6
  kCodeBoard = 167,         // Shift-F4
};


class Workbench {
 public:
  explicit Workbench(Shell& shell);

  // One workbench command; true when the user asked to quit.
  bool WorkbenchCommand(int code);

  // F10: the menu until the user leaves it; true for a Quit that ended the
  // editor (its last window closed).
  bool RunMenu();
  // One chosen menu item; true for a Quit that ended the editor.
  bool MenuAction(int code);

  tui::Menu& Menu() { return menu_; }

 private:
  void Load();
  void MenuLoad();
  void Quit();

  Shell& shell_;
  tui::Menu menu_;
};

}  // namespace tarn
