// Start-up contents and the simulated reset of the 68HC705K1.

#include "simcore/machine.h"

#include "simcore/core_internal.h"

namespace zev {
namespace {

struct MapRange {
  std::uint16_t first;
  std::uint16_t last;
  CellValue content;
};

// Start-up contents in address order; everything not listed is UU.
constexpr MapRange kStartupMap[] = {
    {0x000, 0x001, 0},       // PORTA, PORTB
    {0x004, 0x005, kCellXX},  // DDRA, DDRB
    {0x008, 0x00A, kCellXX},  // TCSR, TIMER, ICSR
    {0x00E, 0x00F, kCellXX},  // PEBSR, PECSR
    {0x010, 0x010, 0xFF},     // PDRA
    {0x011, 0x011, 0x03},     // PDRB
    {0x017, 0x017, 0},        // MOR, until eprom.per is read
    {0x018, 0x018, kCellXX},  // EPCR
    {0x0E0, 0x0FF, kCellXX},  // RAM and stack
    {0x200, 0x3EF, kCellXX},  // user EPROM
    {0x3F0, 0x3F0, 2},        // COP register
    {0x3F8, 0x3FF, kCellXX},  // vectors
};

struct ResetValue {
  std::uint16_t address;
  std::uint8_t value;
};

// Poked in this order by every reset; the COP write clears the watchdog.
constexpr ResetValue kResetValues[] = {
    {kDdrA, 0},     {kDdrB, 0},  {kTcsr, 3}, {kTimer, 0},        {kIcsr, 0x80},
    {kPebsr, 0},    {kPecsr, 1}, {kEpcr, 0}, {kCopRegister, 2},
};

}  // namespace

Machine::Machine() : hooks(DefaultHooks()) { InitMachine(*this); }

void InitMachine(Machine& machine) {
  machine.Breakpoints.Clear();
  machine.WriteWatchSuppressed = false;
  machine.CycleCounter = 0;
  machine.DisplayFrozen = false;
  machine.A = kCellXX;
  machine.X = kCellXX;
  machine.H = machine.N = machine.Z = machine.C = 0;
  machine.PC = PcUndefined;
  machine.MemoryWindowStart = 0x0E0;
  machine.memory.cells.fill(kCellUU);
  for (const MapRange& range : kStartupMap) {
    for (std::uint32_t address = range.first; address <= range.last; ++address) {
      machine.memory.cells[address] = range.content;
    }
  }
  machine.INPUTA = 0;
  machine.INPUTB = 0;
  core::Decode(machine);
}

void ResetChip(Machine& machine) {
  machine.Prescaler = 0;
  machine.RtiDivider = 0;
  machine.CopResetPending = false;
  machine.CopCounter = 0;
  const CellValue high = machine.memory.cells[kResetVector];
  const CellValue low = machine.memory.cells[kResetVector + 1];
  const bool usable = IsDefined(high) && IsDefined(low) && high < 0xC0;
  machine.PC = usable ? static_cast<std::uint16_t>(high * 256 + low) : PcUndefined;
  machine.SP = 0xFF;
  machine.I = 1;
  machine.HaltRequested = false;
  machine.IrqPin = 1;
  // Reset ends any programming in progress before PEBSR is selected again:
  // through the write rules a program bit still set would program bit 0.
  CellValue& pecsr = machine.memory.cells[kPecsr];
  if (IsDefined(pecsr)) pecsr &= static_cast<CellValue>(~0x20);
  for (const ResetValue& reset : kResetValues) PokeCell(machine, reset.address, reset.value);
  machine.hooks.pod->ResetAndDetect();
  machine.hooks.screen->RefreshAll();
  core::Decode(machine);
  core::PrintRegisterLine(machine);
}

std::uint8_t CcrByte(const Machine& machine) {
  return static_cast<std::uint8_t>(0xE0 | machine.H << 4 | machine.I << 3 | machine.N << 2 | machine.Z << 1 |
                                   machine.C);
}

void SetCcr(Machine& machine, std::uint8_t ccr) {
  machine.C = ccr & 1;
  machine.Z = (ccr >> 1) & 1;
  machine.N = (ccr >> 2) & 1;
  machine.I = (ccr >> 3) & 1;
  machine.H = (ccr >> 4) & 1;
}

}  // namespace zev
