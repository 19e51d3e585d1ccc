// What the terminal window needs from the editor and the workbench around
// it: the one-window rule, the editor's last row, its redraw and scroll
// keys, the help system, the Comm settings and the screen colours. The
// workbench implements it over its editor (or takes EditorTerminalHost);
// tests use a fake.
#pragma once

#include <cstdint>

#include "platform/keys.h"

namespace serial {

// The Comm menu's line settings and the download pauses.
struct CommSettings {
  int port = 1;         // 1 or 2
  int baud = 9600;      // 110 .. 19200
  char parity = 'N';    // 'N', 'O', 'E'
  int dataBits = 8;     // 7 or 8
  int stopBits = 1;     // 1 or 2
  int charDelayMs = 15;   // CharDelay: after every byte of a download
  int lineDelayMs = 100;  // LineDelay: more after every LF
};

// The editor's colours the terminal draws with.
struct TerminalColours {
  uint8_t normal = 0x1E;  // frame, title, labels, the terminal area
  uint8_t block = 0x17;   // key names of the key line
  uint8_t prompt = 0x0F;  // the prompt line
};

class TerminalHost {
 public:
  virtual ~TerminalHost() = default;
  // Editor windows open now; the terminal needs exactly one.
  virtual int OpenWindowCount() = 0;
  // EditorLastRow and the current window's bottomRow become row.
  virtual void SetEditorLastRow(int row) = 0;
  // Every editor window on rows 2..EditorLastRow, with the function-key
  // line on the row below them.
  virtual void RedrawEditor() = 0;
  // Up, Down, PgUp or PgDn as the editor's scroll commands do them.
  virtual void ScrollEditor(plat::Key key) = 0;
  // The help system, as F1 in the editor opens it.
  virtual void ShowHelp() = 0;
  virtual CommSettings Settings() = 0;
  virtual TerminalColours Colours() = 0;
};

}  // namespace serial
