#include "simcore/engine_cells.h"

#include "simcore/core_internal.h"
#include "simcore/opcode_tables.h"

namespace zev::core {
namespace {

constexpr std::uint8_t kSwi = 0x83;
constexpr std::uint8_t kStop = 0x8E;

// Reads below $012 go through the register rules (ports, TCSR, PECSR,
// PDRB, the holes); above, a defined cell is simply its value.
constexpr std::uint16_t kFirstPlainRead = 0x12;

bool FastInstructionAt(const Machine& machine, std::uint32_t pc) {
  const CellValue opcode = machine.memory.cells[pc];
  if (!IsDefined(opcode) || !IsDefinedOpcode(opcode) || opcode == kSwi || opcode == kStop) return false;
  const unsigned length = LengthTable[opcode];
  if (pc + length > kMemorySize) return false;
  for (unsigned k = 1; k < length; ++k) {
    if (!IsDefined(machine.memory.cells[pc + k])) return false;
  }
  return true;
}

std::uint8_t FetchFlags(const Machine& machine, std::uint32_t pc, std::uint32_t stopAt) {
  std::uint8_t flags = 0;
  if (!InRamOrEprom(pc)) flags |= kFetchSlow | kEndHere;
  if (InRam(pc) || !FastInstructionAt(machine, pc)) flags |= kFetchSlow;
  if (pc == stopAt || machine.Breakpoints.BreakpointAt(pc)) flags |= kEndHere;
  return flags;
}

std::uint8_t AccessFlags(const Machine& machine, std::uint32_t address) {
  std::uint8_t flags = 0;
  if (address < kFirstPlainRead) flags |= kReadSlow;
  const bool watched = machine.Breakpoints.BreakpointAt(address);
  if (!InRam(address) || watched) flags |= kWriteSlow;
  // The cell keeps its value whatever is written, so no run changes this.
  if (address == kCopRegister && !watched && machine.memory.cells[address] != kCellUU) flags |= kCopFeed;
  return flags;
}

}  // namespace

void BuildEngineCells(const Machine& machine, std::uint32_t stopAt, EngineCells& cells) {
  for (std::uint32_t address = 0; address < kMemorySize; ++address) {
    cells.fetch[address] = FetchFlags(machine, address, stopAt);
    cells.access[address] = AccessFlags(machine, address);
  }
}

}  // namespace zev::core
