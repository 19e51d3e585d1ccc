#pragma once
// Everything a debugger command works on: the simulated chip, where its
// output goes, where interactive input comes from, the symbol lookup behind
// ParseValue, and the command-language state that lives from start-up to
// QUIT. One SimContext is made at start-up (a fresh one per test case).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "platform/keyboard.h"
#include "platform/printer_ports.h"
#include "platform/screen.h"
#include "pod/programmer_image.h"
#include "simcore/machine.h"
#include "simcore/run_control.h"

namespace zev {

class DebugMap;  // sourcedebug/debug_map.h
class Pod;       // pod/pod_link.h

// The map, script, capture, printer echo and waveform of one context
// (commands/object_services.h); made with the context.
struct ObjectServices;
std::shared_ptr<ObjectServices> MakeObjectServices(SimContext& context);

constexpr int kCommandLineWidth = 80;
constexpr int kColourSlotCount = 11;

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

struct SimContext {
  SimContext(Machine& machineIn, MessageSink& sinkIn, LineInput& keyboardIn)
      : machine(machineIn), sink(sinkIn), keyboard(keyboardIn) {
    objects = MakeObjectServices(*this);
  }

  Machine& machine;
  MessageSink& sink;
  LineInput& keyboard;
  const SymbolLookup* symbols = nullptr;
  DebugMap* map = nullptr;  // source lines of breakpoints; nullptr without a map
  ScriptReader* script = nullptr;
  const PrinterPorts* ports = nullptr;
  plat::PrinterPortBank* portBank = nullptr;  // the ports' back ends; null: none opened
  ScreenDialogs dialogs;
  Pod* pod = nullptr;  // the pod link and its printer port; nullptr: no pod

  // Command-language state as start-up leaves it.
  uint16_t asmAddress = 0x200;
  uint16_t dasmAddress = 0x200;
  bool printerEcho = false;
  bool sourceDisplay = true;
  std::string digitTable = "0123456789ABCDEFX";
  std::array<uint8_t, kColourSlotCount> colours{};
  bool monochrome = false;
  bool headless = true;  // no screen: window refreshes do nothing, HELP prints

  RunMarkers run;  // GO / GOTIL in progress, for the script wait
  PendingResume pendingResume;
  bool quitRequested = false;  // QUIT, EXIT, or the end of the input
  bool failureSeen = false;    // a command could not do its job (ReportFailure)
  ProgrammerState programmer;  // PROGRAM's images, kept for the whole run

  std::shared_ptr<ObjectServices> objects;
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
