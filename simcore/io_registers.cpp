// What the I/O registers return to an instruction's read, and what a write
// changes, for an executing instruction (StoreCell) and for a command, a
// loader or the core itself (PokeCell).

#include <iterator>

#include "simcore/core_internal.h"
#include "simcore/peripherals.h"
#include "simcore/sim_errors.h"

namespace zev {
namespace core {
namespace {

constexpr std::uint8_t Byte(CellValue value) { return static_cast<std::uint8_t>(value & 0xFF); }

CellValue& Cell(Machine& machine, std::uint16_t address) { return machine.memory.cells[address]; }
std::uint8_t CellByte(const Machine& machine, std::uint16_t address) { return Byte(machine.memory.cells[address]); }

void WriteRegister(Machine& machine, std::uint16_t address, CellValue value, bool fromCommand);

void RequestExternalInterrupt(Machine& machine) {
  PokeCell(machine, kIcsr, CellByte(machine, kIcsr) | 0x08);
}

// Port A bits 0..3 raise the external request on a rising level while the
// MOR routes them to the IRQ logic (PIRQ) and the IRQ pin itself is high.
bool PortInterruptArmed(const Machine& machine) {
  return (CellByte(machine, kMor) & kMorPirq) != 0 && machine.IrqPin == 1;
}

std::uint8_t PortAPins(const Machine& machine, std::uint8_t ddr) {
  return static_cast<std::uint8_t>(((Byte(machine.INPUTA) & ~ddr) | (CellByte(machine, kPortA) & ddr)) & 0x0F);
}

std::uint8_t PecsrRead(const Machine& machine, std::uint8_t pecsrBits) {
  const std::uint8_t select = CellByte(machine, kPebsr);
  std::uint8_t result = static_cast<std::uint8_t>(machine.PersonalityImage[select & 0x3F] | pecsrBits);
  if ((select & 7) == 0) result |= 1;  // first bit of a row of eight
  return result;
}

using WriteRule = void (*)(Machine&, std::uint8_t value, bool fromCommand);

void WritePortA(Machine& machine, std::uint8_t value, bool) {
  const std::uint8_t ddr = CellByte(machine, kDdrA) & 0x0F;
  const bool rising = (CellByte(machine, kPortA) & ddr) == 0 && (value & ddr) != 0;
  if (rising && PortInterruptArmed(machine)) RequestExternalInterrupt(machine);
  Cell(machine, kPortA) = value;
}

void WritePortB(Machine& machine, std::uint8_t value, bool) {
  // PB1 serves the RC oscillator when Pin3 and RC are both set.
  const std::uint8_t oscillator = kMorPin3 | kMorRc;
  const bool pb1Taken = (CellByte(machine, kMor) & oscillator) == oscillator;
  Cell(machine, kPortB) = value & (pb1Taken ? 1 : 3);
}

void WriteDdrA(Machine& machine, std::uint8_t value, bool) {
  const bool rising = PortAPins(machine, CellByte(machine, kDdrA)) == 0 && PortAPins(machine, value) != 0;
  if (rising && PortInterruptArmed(machine)) RequestExternalInterrupt(machine);
  Cell(machine, kDdrA) = value;
}

void WriteDdrB(Machine& machine, std::uint8_t value, bool) { Cell(machine, kDdrB) = value & 3; }
void WritePdrB(Machine& machine, std::uint8_t value, bool) { Cell(machine, kPdrB) = value & 3; }
void WriteEpcr(Machine& machine, std::uint8_t value, bool) { Cell(machine, kEpcr) = value & 5; }

// A program can only clear the flags (through bits 3 and 2) and set the
// enables and the rate; a command writes every bit.
void WriteTcsr(Machine& machine, std::uint8_t value, bool fromCommand) {
  if (fromCommand) {
    Cell(machine, kTcsr) = value;
    return;
  }
  std::uint8_t cell = CellByte(machine, kTcsr);
  if (value & 0x08) cell &= 0x7F;
  if (value & 0x04) cell &= 0xBF;
  Cell(machine, kTcsr) = static_cast<std::uint8_t>((cell & 0xC0) | (value & 0x33));
}

void WriteIcsr(Machine& machine, std::uint8_t value, bool fromCommand) {
  if (fromCommand) {
    Cell(machine, kIcsr) = value & 0x88;
    return;
  }
  std::uint8_t cell = static_cast<std::uint8_t>((CellByte(machine, kIcsr) & 0x7F) | (value & 0x80));
  if (value & 0x02) cell = value & 0x80;  // acknowledge clears the request
  Cell(machine, kIcsr) = cell;
}

// The new selection is copied into PECSR through the instruction path on
// both paths, so a command keeps the program bit a program left there.
void WritePebsr(Machine& machine, std::uint8_t value, bool) {
  Cell(machine, kPebsr) = value;
  const std::uint8_t pecsr = PecsrRead(machine, CellByte(machine, kPecsr) & 0x20);
  WriteRegister(machine, kPecsr, pecsr, false);
}

// Bit 5 programs the selected personality bit; bit 7 then reads it back.
void WritePecsr(Machine& machine, std::uint8_t value, bool fromCommand) {
  const std::uint8_t select = CellByte(machine, kPebsr) & 0x3F;
  if (value & 0x20) machine.PersonalityImage[select] = 0x80;
  Cell(machine, kPecsr) = PecsrRead(machine, value & (fromCommand ? 0x81 : 0x20));
}

void WriteMor(Machine& machine, std::uint8_t value, bool) {
  Cell(machine, kMor) = value;
  machine.hooks.screen->RefreshPortsAndPins();  // the oscillator label follows Pin3 and RC
}

// Any write with bit 0 clear feeds the watchdog; the cell keeps its value.
void WriteCop(Machine& machine, std::uint8_t value, bool) {
  if ((value & 1) == 0) machine.CopCounter = 0;
}

struct RegisterWrite {
  std::uint16_t address;
  WriteRule rule;
};

constexpr RegisterWrite kRegisterWrites[] = {
    {kPortA, WritePortA}, {kPortB, WritePortB}, {kDdrA, WriteDdrA},   {kDdrB, WriteDdrB},
    {kTcsr, WriteTcsr},   {kIcsr, WriteIcsr},   {kPebsr, WritePebsr}, {kPecsr, WritePecsr},
    {kPdrB, WritePdrB},   {kMor, WriteMor},     {kEpcr, WriteEpcr},   {kCopRegister, WriteCop},
};

WriteRule RuleFor(std::uint16_t address) {
  for (const RegisterWrite& entry : kRegisterWrites) {
    if (entry.address == address) return entry.rule;
  }
  return nullptr;
}

constexpr bool PortRegister(std::uint16_t address) {
  return address == kPortA || address == kPortB || address == kDdrA || address == kDdrB;
}

CellValue ShownValue(const Machine& machine, std::uint16_t address) {
  if (address <= kPortB) return PortLevel(machine, address);
  return machine.memory.cells[address];
}

void AfterWrite(Machine& machine, std::uint16_t address, bool fromCommand) {
  const CellValue written = machine.memory.cells[address];
  const bool port = PortRegister(address);
  if (port && machine.PodAttached) machine.hooks.pod->Transfer(static_cast<std::uint8_t>(address), Byte(written));
  ScreenRefresh& screen = *machine.hooks.screen;
  if (port && !machine.DisplayFrozen) screen.RefreshAll();
  if (fromCommand || !machine.DisplayFrozen) {
    if (fromCommand ? port : address < kTcsr) screen.RefreshPortsAndPins();
    if (address == kTcsr || address == kTimer) screen.RefreshTimerWindow();
    screen.RefreshMemoryCell(address, ShownValue(machine, address));
  }
  if (!fromCommand && address <= kPortB) machine.hooks.capture->PortWritten(address, written, machine.CycleCounter);
  if (machine.Breakpoints.BreakpointAt(address)) WatchHit(machine, address, fromCommand);
}

void WriteRegister(Machine& machine, std::uint16_t address, CellValue value, bool fromCommand) {
  if (machine.memory.cells[address] == kCellUU) {
    ReportSimError(machine, SimMessage::WriteToUnimplemented);
    return;
  }
  if (WriteRule rule = RuleFor(address)) {
    rule(machine, Byte(value), fromCommand);
  } else {
    machine.memory.cells[address] = value;
  }
  AfterWrite(machine, address, fromCommand);
}

}  // namespace

void WatchHit(Machine& machine, std::uint32_t address, bool fromCommand) {
  if (machine.WriteWatchSuppressed) return;
  machine.ErrorLocation = static_cast<std::uint16_t>(address);
  ReportSimError(machine, SimMessage::LocationPrefix);
  ReportSimError(machine, SimMessage::WriteWatch);
  if (fromCommand) {
    machine.HaltRequested = true;
  } else {
    machine.StopAfterInstruction = true;
  }
}

void StoreTimerRegisters(Machine& machine) {
  // The common case costs two tests: nothing to show, nothing watched and
  // no flag reset bit in TCSR that the write-back would act on.
  const bool quiet = machine.DisplayFrozen && !machine.Breakpoints.BreakpointAt(kTcsr) &&
                     !machine.Breakpoints.BreakpointAt(kTimer) && (CellByte(machine, kTcsr) & 0x0C) == 0;
  if (quiet) return;
  WriteRegister(machine, kTimer, machine.memory.cells[kTimer], false);
  WriteRegister(machine, kTcsr, machine.memory.cells[kTcsr], false);
}

void StoreSlow(Machine& machine, std::uint32_t address, CellValue value) {
  if (address >= kMemorySize) {
    ReportSimError(machine, SimMessage::WriteToUnimplemented);
    return;
  }
  WriteRegister(machine, static_cast<std::uint16_t>(address), value, false);
}

CellValue ReadRegister(Machine& machine, std::uint32_t address) {
  if (address >= kMemorySize) return kCellUU;
  const CellValue cell = machine.memory.cells[address];
  switch (address) {
    case kPortA:
    case kPortB:
      return ReadPort(machine, static_cast<int>(address));
    case kTcsr:  // the flag reset bits are write-only
      return IsDefined(cell) ? cell & 0xF3 : cell;
    case kPecsr:
      return PecsrRead(machine, CellByte(machine, kPecsr) & 0x20);
    case kPdrB:
      return IsDefined(cell) ? cell & 3 : cell;
    default:
      return cell;
  }
}

}  // namespace core

void PokeCell(Machine& machine, std::uint32_t address, CellValue value) {
  if (address >= kMemorySize) {
    ReportSimError(machine, SimMessage::WriteToUnimplemented);
    return;
  }
  core::WriteRegister(machine, static_cast<std::uint16_t>(address), value, true);
}

}  // namespace zev
