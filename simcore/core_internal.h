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

constexpr bool InRam(std::uint32_t address) { return address - 0xE0u < 0x20u; }

inline bool Readable(Machine& machine, std::uint32_t address) {
  if (address >= 0x12 && address < kMemorySize && IsDefined(machine.memory.cells[address])) return true;
  return CheckReadableSlow(machine, address);
}

inline CellValue Read(Machine& machine, std::uint32_t address) {
  if (address >= 0x12 && address < kMemorySize) return machine.memory.cells[address];
  return ReadRegister(machine, address);
}

inline bool Writable(Machine& machine, std::uint32_t address) {
  return InRam(address) || CheckWritableSlow(machine, address);
}

// An instruction's write; RAM needs no register rule and no pod.
inline void Store(Machine& machine, std::uint32_t address, CellValue value) {
  if (!InRam(address)) {
    StoreSlow(machine, address, value);
    return;
  }
  machine.memory.cells[address] = value;
  if (!machine.DisplayFrozen) machine.hooks.screen->RefreshMemoryCell(static_cast<std::uint16_t>(address), value);
  if (machine.Breakpoints.BreakpointAt(address)) WatchHit(machine, address, false);
}

}  // namespace zev::core
