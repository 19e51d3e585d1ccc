#pragma once
// The workbench shell's state for one run of tarn05k: the screen, keyboard
// and terminal it shares with the editor, the working settings, the start
// name the main loop (re)opens and the quit flag. Made once at start-up and
// passed to every command.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/child_program.h"
#include "platform/clock.h"
#include "platform/hand_over.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "workbench/editor_port.h"
#include "workbench/settings.h"

namespace tarn {

// Starts a child program; tests put a recorder here.
using ChildRunner = std::function<plat::ChildResult(const std::vector<std::string>& argv,
                                                    plat::TerminalHandOver& terminal)>;

// The serial terminal window as the shell reaches it.
class SerialTerminal {
 public:
  virtual ~SerialTerminal() = default;
  virtual bool IsOpen() = 0;
  // F7: opens the terminal window (and the port) or returns to it.
  virtual void Run() = 0;
  // The line settings changed: an open port is opened again with them.
  virtual void Reopen(const LineSettings& line) = 0;
  // At exit: closes the port if it is open.
  virtual void Close() = 0;
};

struct Shell {
  Shell(plat::Screen& screen, plat::Keyboard& keyboard, plat::Clock& clock,
        plat::TerminalHandOver& terminal, std::ostream& console, EditorPort& editor,
        SerialTerminal& serial)
      : screen(screen), keyboard(keyboard), clock(clock), terminal(terminal), console(console),
        editor(editor), serial(serial) {}

  plat::Screen& screen;
  plat::Keyboard& keyboard;
  plat::Clock& clock;
  plat::TerminalHandOver& terminal;
  std::ostream& console;  // the plain terminal while the screen is handed over
  EditorPort& editor;
  SerialTerminal& serial;
  ChildRunner runChild = plat::RunChildProgram;
  std::string programDir;  // where tarn05k lives, for zev05k and the help file
  int tabSize = 8;         // the editor's tab stops, for the listing

  WorkbenchSettings settings;
  std::string startName;        // what the main loop opens next
  std::string commandLineName;  // the first argument, for Ctrl-F3
  bool quit = false;
};

// Shows text on the prompt line and waits for a key.
void PromptAndWaitKey(Shell& shell, std::string_view text);
// Waits until Esc is typed; other keys are ignored.
void WaitForEsc(plat::Keyboard& keyboard);

}  // namespace tarn

namespace tarn {

// F7 in a build without the serial terminal: says so plainly.
class NoSerialTerminal final : public SerialTerminal {
 public:
  NoSerialTerminal(EditorPort& editor, plat::Screen& screen, plat::Keyboard& keyboard)
      : editor_(editor), screen_(screen), keyboard_(keyboard) {}
  bool IsOpen() override { return false; }
  void Run() override;
  void Reopen(const LineSettings&) override {}
  void Close() override {}

 private:
  EditorPort& editor_;
  plat::Screen& screen_;
  plat::Keyboard& keyboard_;
};

}  // namespace tarn
