// The serial terminal (F7): the lower part of the screen becomes the COMM
// WINDOW, bytes from the line appear in it, typed keys go out, and a file
// can be downloaded to the target with pauses between bytes. The editor
// keeps the rows above.
//
// How the workbench plugs it in:
//   Enter()           for F7 (command 163); returns when the user goes
//                     back to the editor (port left open) or closes it.
//   BackgroundPoll()  between keys while the editor has the keyboard.
//   SettingsChanged() after the Comm menu changed a line setting.
//   IsOpen()/Reopen() after a child program: Reopen enters again when the
//                     terminal was open.
//   Leave()           at program end: closes the port, the editor gets all
//                     its rows back (nothing is drawn).
#pragma once

#include <string>

#include "platform/clock.h"
#include "platform/console_window.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "serial/serial_driver.h"
#include "serial/terminal_host.h"

namespace serial {

class KeyWatch;

class CommTerminal {
 public:
  static constexpr int kOpenLastRow = 17;   // EditorLastRow while open
  static constexpr int kMinLastRow = 10;    // F8 stops here
  static constexpr int kClosedLastRow = 24;

  CommTerminal(TerminalHost& host, plat::Screen& screen, plat::Keyboard& keyboard,
               plat::Clock& clock);
  ~CommTerminal();

  void Enter();
  bool Reopen();
  void Leave();
  void BackgroundPoll();
  void SettingsChanged();

  // PortIsOpen: the terminal is open and the screen is split.
  bool IsOpen() const { return portIsOpen_; }
  int LastRow() const { return lastRow_; }
  SerialDriver& Driver() { return driver_; }
  // The terminal area (inside the frame) for the current last row.
  plat::Rect Area() const;

 private:
  enum class Next { kStay, kLeave };

  bool OpenLine();
  void Draw();
  void DrawKeyLine();
  void RunLoop();
  void NoteLostLine();
  bool ShowReceived();
  Next HandleKey(plat::Key key);
  void Resize(int delta);
  void Close();
  void Download();
  void SendFile(const std::string& name);
  bool SendByte(uint8_t byte, const CommSettings& settings, KeyWatch& keys);
  void PromptAndWait(const std::string& text);
  void WritePrompt(const std::string& text);

  TerminalHost& host_;
  plat::Screen& screen_;
  plat::Keyboard& keyboard_;
  plat::Clock& clock_;
  SerialDriver driver_;
  plat::ConsoleWindow console_;
  bool portIsOpen_ = false;
  bool lostTold_ = false;
  int lastRow_ = kClosedLastRow;
};

}  // namespace serial
