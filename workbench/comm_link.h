#pragma once
// The serial terminal window plugged into the workbench: F7 enters it, the
// Comm menu reopens its port, a child program hands it F7 again, and it
// reaches the editor and the help system through the shell.

#include "serial/comm_terminal.h"
#include "serial/terminal_host.h"
#include "workbench/shell.h"

namespace tarn {

struct DownloadPauses {
  int charDelayMs = 15;
  int lineDelayMs = 100;
};

class CommLink final : public SerialTerminal, public serial::TerminalHost {
 public:
  CommLink(EditorPort& editor, plat::Screen& screen, plat::Keyboard& keyboard, plat::Clock& clock,
           DownloadPauses pauses);

  // The shell whose settings and help the terminal uses; set before F7.
  void Attach(Shell& shell) { shell_ = &shell; }

  // SerialTerminal
  bool IsOpen() override { return terminal_.IsOpen(); }
  void Run() override { terminal_.Enter(); }
  void Reopen(const LineSettings&) override { terminal_.SettingsChanged(); }
  void Close() override { terminal_.Leave(); }
  // Between keys: the port's bytes move into its ring.
  void BackgroundPoll() { terminal_.BackgroundPoll(); }

  serial::CommTerminal& Terminal() { return terminal_; }

  // serial::TerminalHost
  int OpenWindowCount() override { return editor_.WindowCount(); }
  void SetEditorLastRow(int row) override { editor_.SetEditorLastRow(row); }
  void RedrawEditor() override { editor_.RedrawAll(); }
  void ScrollEditor(plat::Key key) override;
  void ShowHelp() override;
  serial::CommSettings Settings() override;
  serial::TerminalColours Colours() override;

 private:
  EditorPort& editor_;
  DownloadPauses pauses_;
  Shell* shell_ = nullptr;
  serial::CommTerminal terminal_;
};

}  // namespace tarn
