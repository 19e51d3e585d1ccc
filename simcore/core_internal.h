#pragma once
// Fast paths of memory access and the helpers shared by the core's own
// files. RAM and EPROM accesses stay inline; I/O registers, holes and
// refusals go through the out-of-line paths.

#include <cstdint>

#include "simcore/machine.h"

namespace zev::core {

bool CheckReadableSlow(Machine& machine, std::uint32_t address);
CellValue ReadRegister(Machine& machine, std::uint32_t address);
bool CheckWritableSlow(Machine& machine, std::uint32_t address);
void StoreSlow(Machine& machine, std::uint32_t address, CellValue value);
// The timer's write-back of TIMER and TCSR after a tick, as two StoreCells.
void StoreTimerRegisters(Machine& machine);
void WatchHit(Machine& machine, std::uint32_t address, bool fromCommand);

// Fetch at the PC into machine.decoded, without the register line.
void Decode(Machine& machine);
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

// The interrupt an instruction boundary would take (PendingInterrupt).
inline Interrupt PendingRequest(const Machine& machine) {
  if (machine.I) return Interrupt::None;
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

}  // namespace zev::core
