#pragma once
// Fast paths of memory access and the helpers shared by the core's own
// files. RAM and EPROM accesses stay inline; I/O registers, holes and
// refusals go through the out-of-line paths.

#include <cstdint>

#include "simcore/machine.h"
#include "simcore/opcode_tables.h"
#include "simcore/peripherals.h"

namespace zev::core {

bool CheckReadableSlow(Machine& machine, std::uint32_t address);
CellValue ReadRegister(Machine& machine, std::uint32_t address);
bool CheckWritableSlow(Machine& machine, std::uint32_t address);
void StoreSlow(Machine& machine, std::uint32_t address, CellValue value);
// The timer's write-back of TIMER and TCSR after a tick, as two StoreCells.
void StoreTimerRegisters(Machine& machine);
void WatchHit(Machine& machine, std::uint32_t address, bool fromCommand);

void PrintRegisterLine(Machine& machine);

// What a read of the port would show, without asking the pod.
CellValue PortLevel(const Machine& machine, int port);

bool RequireASlow(Machine& machine);

// RequireA / RequireX with the defined case inline.
inline bool NeedA(Machine& machine) {
  if (IsDefined(machine.A)) [[likely]] return true;
  return RequireASlow(machine);
}
bool RequireXSlow(Machine& machine);
inline bool NeedX(Machine& machine) {
  if (IsDefined(machine.X)) [[likely]] return true;
  return RequireXSlow(machine);
}

constexpr bool InRam(std::uint32_t address) { return address - 0xE0u < 0x20u; }

inline bool Readable(Machine& machine, std::uint32_t address) {
  if (address >= 0x12 && address < kMemorySize && IsDefined(machine.memory.cells[address])) [[likely]] return true;
  return CheckReadableSlow(machine, address);
}

inline CellValue Read(Machine& machine, std::uint32_t address) {
  if (address >= 0x12 && address < kMemorySize) [[likely]] return machine.memory.cells[address];
  return ReadRegister(machine, address);
}

inline bool Writable(Machine& machine, std::uint32_t address) {
  if (InRam(address)) [[likely]] return true;
  return CheckWritableSlow(machine, address);
}

// An instruction's write; RAM needs no register rule and no pod.
inline void Store(Machine& machine, std::uint32_t address, CellValue value) {
  if (!InRam(address)) [[unlikely]] {
    StoreSlow(machine, address, value);
    return;
  }
  machine.memory.cells[address] = value;
  if (!machine.DisplayFrozen) [[unlikely]] machine.hooks.screen->RefreshMemoryCell(static_cast<std::uint16_t>(address), value);
  if (machine.Breakpoints.BreakpointAt(address)) [[unlikely]] WatchHit(machine, address, false);
}

// The interrupt a boundary would take once I is clear: what CLI, WAIT and
// RTI open the way to.
inline Interrupt RequestWithIClear(const Machine& machine) {
  const CellValue tcsr = machine.memory.cells[kTcsr];
  if ((tcsr & 0xA0) == 0xA0 || (tcsr & 0x50) == 0x50) return Interrupt::Timer;  // the timer wins
  const CellValue icsr = machine.memory.cells[kIcsr];
  if ((icsr & 0x80) == 0) return Interrupt::None;
  if (icsr & 0x08) return Interrupt::External;
  const CellValue mor = machine.memory.cells[kMor];
  if ((mor & kMorLevel) == 0) return Interrupt::None;
  if (machine.IrqPin == 0) return Interrupt::External;
  if ((mor & kMorPirq) == 0) return Interrupt::None;
  // Port A bits 0..3 act as further level inputs: the pins, outputs or not.
  const CellValue ddr = machine.memory.cells[kDdrA];
  const unsigned pins = ((machine.INPUTA & ~ddr) | (machine.memory.cells[kPortA] & ddr)) & 0x0F;
  return pins != 0 ? Interrupt::External : Interrupt::None;
}

// The interrupt an instruction boundary would take (PendingInterrupt).
inline Interrupt PendingRequest(const Machine& machine) {
  if (machine.I) return Interrupt::None;
  return RequestWithIClear(machine);
}

// ---- The end of a step, shared by the full step and by each opcode's
// own step routine of a free run (PlainSteps, opcode_handlers.h).

// Fetch at the PC into machine.decoded, without the register line.
// kInMap: the PC is known to lie in $000..$3FF.
template <bool kInMap = false>
[[gnu::always_inline]] inline void DecodeInline(Machine& machine) {
  DecodedInstruction& decoded = machine.decoded;
  const std::uint16_t pc = machine.PC;
  decoded.opcode = kInMap || pc < kMemorySize ? machine.memory.cells[pc & 0x3FF] : kCellUU;
  std::uint16_t next = (pc + 1) & 0x3FF;
  decoded.operand1 = 0;
  decoded.operand2 = 0;
  decoded.extraCycles = 0;
  const unsigned length = LengthTable[decoded.opcode];
  if (length >= 2) {
    decoded.operand1 = machine.memory.cells[next];
    next = (next + 1) & 0x3FF;
  }
  if (length == 3) {
    decoded.operand2 = machine.memory.cells[next];
    next = (next + 1) & 0x3FF;
  }
  decoded.nextPc = next;
}
void Decode(Machine& machine);

// One bit per 32-byte block of $000..$3FF: the RAM block at $0E0 and the
// EPROM blocks $200..$3FF, the only places a next PC may lie.
inline constexpr std::uint32_t kRamOrEpromBlocks = 0xFFFF0080u;
constexpr bool InRamOrEprom(std::uint32_t address) {
  return (address < kMemorySize) & (((kRamOrEpromBlocks >> ((address >> 5) & 31)) & 1) != 0);
}

// Polled only every PollInterval steps, so a free run makes no call to the
// outside per instruction.
inline bool PollDue(Machine& machine) {
  if (machine.PollCountdown-- > 1) [[likely]] return false;
  machine.PollCountdown = machine.PollInterval == 0 ? 1 : machine.PollInterval;
  return true;
}

// TickTimer with the common case inline: the counter moves without
// overflowing and nothing shows or watches the timer registers.
template <bool kPlain>
[[gnu::always_inline]] inline void Tick(Machine& machine, std::uint32_t cycles) {
  CellValue& timer = machine.memory.cells[kTimer];
  const std::uint32_t remainder = machine.Prescaler + cycles;
  const std::uint32_t counted = timer + (remainder >> 2);
  constexpr std::uint64_t kTimerRegisters = (1u << kTcsr) | (1u << kTimer);
  const bool quiet = (kPlain || machine.DisplayFrozen) && (machine.memory.cells[kTcsr] & 0x0C) == 0 &&
                     !machine.Breakpoints.AnyInFirst64(kTimerRegisters);
  if (counted > 0xFF || !quiet) [[unlikely]] {
    TickTimer(machine, cycles);
    return;
  }
  timer = static_cast<CellValue>(counted);
  machine.Prescaler = static_cast<std::uint8_t>(remainder & 3);
}

// The rare turns at the end of an instruction, out of line: an interrupt
// to enter or the watchdog expired (false when the chip was reset), the
// illegal address reset, and the stop flag, breakpoint and key checks.
bool EnterOrReset(Machine& machine);  // an entry sets decoded.extraCycles
void IllegalAddressReset(Machine& machine);
void PlainChecks(Machine& machine, bool pollDue);
// One step of a plain free run through the full step's code, the decode
// at the PC already made: each opcode's own step routine (PlainSteps), or
// the full step when the instruction cannot start normally.
void FreeRunStep(Machine& machine);
// The end of a free-run step whose handler halted: the checks and the
// register line.
void PlainHalted(Machine& machine);

// After the handler, for every step: timer, watchdog, interrupt entry,
// cycles, the wait clock, the illegal address reset and the PC; false when
// the chip was reset and the step ends. kPlain: the display is frozen.
template <bool kPlain>
[[gnu::always_inline]] inline bool FinishInstruction(Machine& machine, std::uint32_t cycles) {
  Tick<kPlain>(machine, cycles);
  std::uint32_t total = cycles;
  // With I set nothing can be pending; one test covers both rare cases.
  if (!machine.I | machine.CopResetPending) [[unlikely]] {
    if (machine.CopResetPending || PendingRequest(machine) != Interrupt::None) {
      if (!EnterOrReset(machine)) return false;
      total += machine.decoded.extraCycles;
    }
  }
  machine.CycleCounter += total;
  if (!kPlain && !machine.DisplayFrozen) machine.hooks.screen->ShowCycles();
  if (machine.WaitClockArmed) [[unlikely]] machine.hooks.wait->WaitCountdown(total);
  const std::uint16_t next = machine.decoded.nextPc;
  if (!InRamOrEprom(next)) [[unlikely]] {
    IllegalAddressReset(machine);
    return false;
  }
  // The instruction has completed, so the PC moves on even when the step
  // has halted since (a failed interrupt entry, an expired script wait):
  // going on must not execute it twice.
  if (machine.AdvancePc) {
    machine.PC = next;
    if (!kPlain && !machine.DisplayFrozen) machine.hooks.screen->RefreshPc();
  }
  return true;
}

// What follows the handler in a free run (see PlainRun in execute.cpp):
// the end of the instruction, the checks and the next decode.
[[gnu::always_inline]] inline void FinishPlainStep(Machine& machine, std::uint32_t cycles) {
  if (machine.HaltRequested) [[unlikely]] {
    PlainHalted(machine);
    return;
  }
  if (!FinishInstruction<true>(machine, cycles)) return;
  const bool pollDue = PollDue(machine);
  if (pollDue | machine.StopAfterInstruction | machine.Breakpoints.BreakpointAt(machine.PC)) [[unlikely]] {
    PlainChecks(machine, pollDue);
  }
  // The PC is the next PC just tested or the PC this step started at.
  DecodeInline<true>(machine);
  if (machine.HaltRequested) [[unlikely]] PrintRegisterLine(machine);
}

}  // namespace zev::core
