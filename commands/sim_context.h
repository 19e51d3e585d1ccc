#pragma once
// Everything a debugger command works on: the simulated chip, where its
// output goes, where interactive input comes from, the symbol lookup behind
// ParseValue, and the command-language state that lives from start-up to
// QUIT. One SimContext is made at start-up (a fresh one per test case).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "commands/colour_settings.h"
#include "commands/command_context.h"
#include "commands/command_screen.h"
#include "platform/keyboard.h"
#include "platform/printer_ports.h"
#include "platform/screen.h"
#include "pod/programmer_image.h"
#include "simcore/machine.h"
#include "simcore/run_control.h"

namespace zev {

class DebugMap;  // sourcedebug/debug_map.h
class Pod;       // pod/pod_link.h

struct ObjectServices;  // commands/object_services.h

constexpr int kCommandLineWidth = 80;

// Keyboard lines: stdin lines in the headless mode, the prompt's line editor
// (with F9 repeat) on the screen.
class LineInput {
 public:
  virtual ~LineInput() = default;
  // One typed line without its line end; false when no more input will come.
  virtual bool ReadLine(std::string& line) = 0;
  // An answer to a question (a file name): as ReadLine, but Esc cancels,
  // ending the line as an empty answer does.
  virtual bool ReadAnswer(std::string& line) { return ReadLine(line); }
  // One key for single-key prompts (upper-cased by the caller); 0 for an
  // extended key or when no more input will come.
  virtual int ReadKey() = 0;
};

// Symbol names for values and values for names: the debug map first, then
// the temporary symbols. Without one, names are never values.
class SymbolLookup {
 public:
  virtual ~SymbolLookup() = default;
  // A symbol whose value is $FFFF counts as not found.
  virtual std::optional<uint16_t> ValueOf(std::string_view name) const = 0;
  // The first symbol carrying the value.
  virtual std::optional<std::string> NameOf(uint16_t value) const = 0;
};

// The running script as a source of command lines. It echoes each script
// line and reports its own end of file.
class ScriptReader {
 public:
  virtual ~ScriptReader() = default;
  // Supplies the next command line when a script is active and not waiting.
  virtual bool NextScriptLine(SimContext& context, std::string& line) = 0;
};

// Whether a printer port (1..3) exists on this machine.
class PrinterPorts {
 public:
  virtual ~PrinterPorts() = default;
  virtual bool PortExists(int port) const = 0;
};

// The free run a script wait interrupted, to be resumed before anything else
// is read.
struct PendingResume {
  bool go = false;
  bool gotil = false;
  uint16_t gotilTarget = 0;
};

// What the screen offers a command's dialogs (the programmer's menu);
// empty without a screen.
struct ScreenDialogs {
  plat::Screen* screen = nullptr;
  plat::Keyboard* keyboard = nullptr;
  std::function<void()> clearCommandArea;  // the DEBUG window
};

// The command-language state: what start-up resets and the commands change.
// A value: Reset() gives the state of a fresh start.
struct CommandState {
  uint16_t asmAddress = 0x200;
  uint16_t dasmAddress = 0x200;
  bool printerEcho = false;
  bool sourceDisplay = true;
  RunMarkers run;  // GO / GOTIL in progress, for the script wait
  PendingResume pendingResume;
  bool quitRequested = false;  // QUIT, EXIT, or the end of the input

  void Reset() { *this = CommandState{}; }
};

// Everything a command works on. The program makes the machine, the output
// endpoints and the services (the map, script, capture, printer, waveform
// and step clock: commands/object_services.h) and plugs them in.
struct SimContext {
  SimContext(Machine& machineIn, MessageSink& sinkIn, LineInput& keyboardIn)
      : machine(machineIn), sink(sinkIn), keyboard(keyboardIn) {}

  Machine& machine;
  // Output endpoints and interactive input.
  MessageSink& sink;
  LineInput& keyboard;
  CommandScreen* screen = nullptr;  // nullptr without a screen (--batch)

  // Services, plugged in by the program.
  ObjectServices* objects = nullptr;
  const SymbolLookup* symbols = nullptr;
  DebugMap* map = nullptr;  // source lines of breakpoints; nullptr without a map
  ScriptReader* script = nullptr;
  const PrinterPorts* ports = nullptr;
  plat::PrinterPortBank* portBank = nullptr;  // the ports' back ends; null: none opened
  ScreenDialogs dialogs;
  Pod* pod = nullptr;  // the pod link and its printer port; nullptr: no pod

  // Settings from the command line and the files of start-up.
  ColourSet colours = DefaultColours();

  CommandState state;
  ProgrammerState programmer;  // PROGRAM's images, kept for the whole run

  // What the program reports at its end: a command could not do its job
  // (ReportFailure).
  bool failureSeen = false;
};

// The next command line from the first source that applies: a pending resume,
// the running script, the keyboard. At most 80 characters, without the line
// end. False when the input has ended (the loop then acts as at QUIT).
// MM's interactive modify and ASM read their lines through this too, so a
// script can feed them.
bool ReadCommandLine(SimContext& context, std::string& line);

// A command that could not do its job (a file not found, unreadable or not
// written): shows the line and marks the session as failed, which makes the
// headless program's exit status 1.
void ReportFailure(SimContext& context, std::string_view text);

// The numbered messages that mean a command failed or the simulated program
// was stopped by a fault, as opposed to a breakpoint, a watch, a key or STOP.
bool IsFailureMessage(int n);

// A line from the keyboard only (file name prompts that must not be taken
// from the running script).
bool ReadKeyboardLine(SimContext& context, std::string& line);
// An answer to a file name question from the keyboard; Esc gives "".
bool ReadKeyboardAnswer(SimContext& context, std::string& line);

}  // namespace zev
