#pragma once
// The ways the simulated chip reaches the outside: screen refreshes, the
// pod, the script wait, the capture file, the message lines, the keyboard
// and the disassembler. Each interface has do-nothing defaults, so a test
// (or the headless mode) overrides only what it watches.

#include <cstdint>
#include <string>
#include <string_view>

#include "simcore/cell_value.h"

namespace zev {

struct Machine;

// Refresh calls into the debugger screen. The core calls RefreshPc,
// RefreshAll, RefreshPortsAndPins, RefreshTimerWindow, RefreshMemoryCell,
// ShowCycles and RefreshIrqPin; the rest are here so that run control and
// the commands reach the screen through the same object.
class ScreenRefresh {
 public:
  virtual ~ScreenRefresh() = default;
  virtual void RefreshAll() {}
  virtual void RefreshCodeArea() {}
  virtual void ShowLastLine() {}
  virtual void RefreshPc() {}
  virtual void RefreshRegisters() {}  // A, X and SP fields of the CPU window
  virtual void RefreshFlags() {}
  virtual void RefreshPortsAndPins() {}
  virtual void RefreshIrqPin() {}
  virtual void RefreshTimerWindow() {}
  virtual void RefreshMemoryWindow() {}
  // `shown` is what the memory window shows: the port read value for
  // $000..$003, the cell otherwise.
  virtual void RefreshMemoryCell(std::uint16_t address, CellValue shown) {
    (void)address;
    (void)shown;
  }
  virtual void ShowCycles() {}
  // "POD:ENABLED" or "POD:missing" from Machine::PodAttached.
  virtual void ShowPodState() {}
  virtual void BlankForFreeRun() {}
  virtual void ShowTraceIndicator(std::string_view text) { (void)text; }
};

// The pod on the printer port. The core only calls these while
// Machine::PodAttached is true; the pod link keeps that flag equal to its
// PodEnabled, so that a run without a pod costs nothing per step.
class PodLink {
 public:
  virtual ~PodLink() = default;
  // The reset line as last reported by the pod is low (PodResetLevel 0).
  virtual bool ResetLineLow() { return false; }
  // The pod asks for attention: its inputs changed (PodAttention).
  virtual bool Attention() { return false; }
  // Status read (PodTransfer(12, 0)): replaces INPUTA, INPUTB and the IRQ
  // pin of the machine by the levels the pod reports.
  virtual void ExchangeStatus() {}
  // A port register write passed on: command 0, 1, 4 or 5 (the address)
  // with the new register value (PodTransfer).
  virtual void Transfer(std::uint8_t command, std::uint8_t data) {
    (void)command;
    (void)data;
  }
  // Pod reset and detection after a chip reset (PodReset, PodDetect).
  virtual void ResetAndDetect() {}
};

// The script wait of the command language: told every step's cycles
// (interrupt entry included) and 0 from the CY command. It ends a run by
// setting Machine::HaltRequested.
class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual void WaitCountdown(std::uint32_t cycles) { (void)cycles; }
  // Whether the steps of the run about to start must report their cycles:
  // a run arms the clock (Machine::WaitClockArmed) from this once, so a run
  // with no wait counting and no waveform recorded pays nothing per step.
  virtual bool Counting() const { return true; }
};

// The capture file: every instruction store to PORTA ($00) or PORTB ($01),
// after the write, with the cycle counter before the instruction's cycles.
// The capture owner reads both port cells from the machine for its line.
class PortCapture {
 public:
  virtual ~PortCapture() = default;
  virtual void PortWritten(std::uint16_t address, CellValue value, std::uint32_t cycleCounter) {
    (void)address;
    (void)value;
    (void)cycleCounter;
  }
};

// Where numbered messages, location prefixes and register lines go. Write
// and WriteLine reach the DEBUG window (stdout headless); EchoWrite and
// EchoWriteLine are the printer copy, which the owner drops unless printer
// echo is on.
class MessageOutput {
 public:
  virtual ~MessageOutput() = default;
  // Told the number of each numbered message before its text is written.
  virtual void Numbered(int n) { (void)n; }
  virtual void Write(std::string_view text) { (void)text; }  // no line end
  virtual void WriteLine(std::string_view text) { (void)text; }
  // A line end unless the text already stands at the start of a line (a
  // prompt may be open), for a message that must have a line of its own.
  virtual void EndOpenLine() {}
  virtual void Bell() {}
  virtual void EchoWrite(std::string_view text) { (void)text; }
  virtual void EchoWriteLine(std::string_view text) { (void)text; }
};

// The keyboard check that stops a run. The core calls it once every
// Machine::PollInterval steps; the owner may throttle further by time.
class KeyPoll {
 public:
  virtual ~KeyPoll() = default;
  // True when a key was waiting; the key (both bytes of an extended key)
  // has then been consumed.
  virtual bool TakeWaitingKey() { return false; }
};

// The disassembler's text for the register line: the instruction's bytes in
// seven columns, then the template with operands (FormatInstruction).
class InstructionText {
 public:
  virtual ~InstructionText() = default;
  virtual std::string FormatInstruction(const Machine& machine, std::uint16_t address) {
    (void)machine;
    (void)address;
    return {};
  }
};

// The plugged-in hooks. Never null: a fresh machine points every one at a
// shared do-nothing object, which holds no state.
struct SimHooks {
  ScreenRefresh* screen;
  PodLink* pod;
  WaitClock* wait;
  PortCapture* capture;
  MessageOutput* messages;
  KeyPoll* keys;
  InstructionText* text;
};

// Hooks that all do nothing.
SimHooks DefaultHooks();

}  // namespace zev
