// Which addresses an instruction may read and write, and the public entry
// points of memory access.

#include "simcore/core_internal.h"
#include "simcore/sim_errors.h"

namespace zev {
namespace core {
namespace {

// Registers an instruction may write besides RAM and $3F0: PORTA, PORTB,
// DDRA, DDRB, TCSR, ICSR, PEBSR, PECSR, PDRA, PDRB (one bit per address).
constexpr std::uint32_t kWritableRegisters = 0x0003C533;

constexpr bool WritableRegister(std::uint32_t address) {
  if (address == kCopRegister) return true;
  return address < 32 && ((kWritableRegisters >> address) & 1) != 0;
}

// Ports, the holes at $002/$003/$00C and PDRB read without a defined cell.
constexpr bool AlwaysReadable(std::uint32_t address) {
  return address <= 0x03 || address == 0x0C || address == kPdrB;
}

}  // namespace

bool CheckReadableSlow(Machine& machine, std::uint32_t address) {
  if (AlwaysReadable(address)) return true;
  if (address < kMemorySize && IsDefined(machine.memory.cells[address])) return true;
  ReportReadError(machine, address);
  return false;
}

bool CheckWritableSlow(Machine& machine, std::uint32_t address) {
  if (WritableRegister(address)) return true;
  machine.HaltRequested = true;
  if (address == kMor) {
    ReportSimError(machine, SimMessage::MorOnlyInTestMode);
    return false;
  }
  if (address == kTimer) {
    ReportSimError(machine, SimMessage::WriteToTimerCounter);
    return false;
  }
  machine.ErrorLocation = static_cast<std::uint16_t>(address);
  ReportSimError(machine, SimMessage::LocationPrefix);
  const bool unimplemented = address >= kMemorySize || machine.memory.cells[address] == kCellUU;
  ReportSimError(machine, unimplemented ? SimMessage::UnimplementedMemory : SimMessage::WriteToReadOnly);
  return false;
}

}  // namespace core

CellValue PeekCell(const Machine& machine, std::uint32_t address) {
  return address < kMemorySize ? machine.memory.cells[address] : kCellUU;
}

bool CheckReadable(Machine& machine, std::uint32_t address) { return core::Readable(machine, address); }
CellValue ReadCell(Machine& machine, std::uint32_t address) { return core::Read(machine, address); }
bool CheckWritable(Machine& machine, std::uint32_t address) { return core::Writable(machine, address); }
void StoreCell(Machine& machine, std::uint32_t address, CellValue value) { core::Store(machine, address, value); }

}  // namespace zev
