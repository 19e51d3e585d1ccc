// Ports and pins, the external interrupt inputs, the timer with its
// real-time interrupt and the COP watchdog.

#include "simcore/peripherals.h"

#include "simcore/core_internal.h"
#include "simcore/sim_errors.h"

namespace zev {
namespace {

constexpr std::uint8_t Byte(CellValue value) { return static_cast<std::uint8_t>(value & 0xFF); }
std::uint8_t CellByte(const Machine& machine, std::uint16_t address) { return Byte(machine.memory.cells[address]); }

// D data, R direction, I input level: outputs show the latch, inputs the
// level on the pin.
CellValue MixPort(CellValue data, CellValue ddr, CellValue input) {
  // A port whose direction register is undefined reads as kCellXX, whatever the latch and pins
  // hold.
  if (!IsDefined(ddr)) return kCellXX;
  // The two uniform directions return their source cell untouched, so an undefined latch or input
  // keeps its undefined value instead of being masked to a byte.
  if (ddr == 0) return input;
  if (ddr == 0xFF) return data;
  if (!IsDefined(input)) return input;  // an undefined level stays visible
  // With ddr $0F, data $A5 and input $3C, the latch gives $05 and the pins give $30, so the port
  // reads $35.
  return static_cast<CellValue>((ddr & data) | (input & ~ddr & 0xFF));
}

void RequestExternalInterrupt(Machine& machine) { PokeCell(machine, kIcsr, CellByte(machine, kIcsr) | 0x08); }

}  // namespace

namespace core {

CellValue PortLevel(const Machine& machine, int port) {
  const CellValue input = port == 0 ? machine.INPUTA : machine.INPUTB;
  if (machine.PodAttached) return input;
  const std::uint16_t data = port == 0 ? kPortA : kPortB;
  const std::uint16_t ddr = port == 0 ? kDdrA : kDdrB;
  return MixPort(machine.memory.cells[data], machine.memory.cells[ddr], input);
}

}  // namespace core

CellValue ReadPort(Machine& machine, int port) {
  if (machine.PodAttached) {
    // The exchange replaces INPUTA and INPUTB, so it has to precede both the screen refresh and
    // PortLevel, which would otherwise use the previous pin levels.
    machine.hooks.pod->ExchangeStatus();
    if (!machine.DisplayFrozen) {
      machine.hooks.screen->RefreshMemoryCell(kPortA, machine.INPUTA);
      machine.hooks.screen->RefreshMemoryCell(kPortB, machine.INPUTB);
    }
  }
  return core::PortLevel(machine, port);
}

void TickTimer(Machine& machine, std::uint32_t cycles) {
  // Cycles short of a full count of four carry over in Prescaler: 2 left plus 5 new make 7, which
  // is one timer count with 3 kept.
  std::uint32_t remainder = machine.Prescaler + cycles;
  CellValue& timer = machine.memory.cells[kTimer];
  CellValue& tcsr = machine.memory.cells[kTcsr];
  while (remainder >= 4) {
    remainder -= 4;
    timer = (timer + 1) & 0xFF;
    if (timer != 0) continue;
    tcsr = Byte(tcsr) | 0x80;  // overflow every 1024 cycles
    const std::uint8_t old = machine.RtiDivider;
    machine.RtiDivider = static_cast<std::uint8_t>(old + 1);
    // The low two TCSR bits select divider bit 3 to 6, and a period ends when that bit falls. At
    // rate 0, bit 3 falls as the divider goes from 15 to 16, so a period is 16 overflows or 16384
    // cycles.
    const unsigned rateBit = 3 + (Byte(tcsr) & 3);
    const bool periodEnds = ((old >> rateBit) & 1) != 0 && ((machine.RtiDivider >> rateBit) & 1) == 0;
    if (!periodEnds) continue;
    tcsr |= 0x40;
    // The real-time flag is set either way; only the watchdog count depends on this MOR bit. Eight
    // counted periods time it out, 131072 cycles at rate 0.
    if ((CellByte(machine, kMor) & kMorCop) == 0) continue;
    if (++machine.CopCounter >= 8) {
      machine.CopCounter = 0;
      machine.Prescaler = static_cast<std::uint8_t>(remainder);
      ReportSimError(machine, SimMessage::CopTimerOverflow);
      machine.CopResetPending = true;
      return;
    }
  }
  machine.Prescaler = static_cast<std::uint8_t>(remainder);
  core::StoreTimerRegisters(machine);
}

Interrupt PendingInterrupt(const Machine& machine) { return core::PendingRequest(machine); }

void SetIrqPin(Machine& machine, unsigned level) {
  const std::uint8_t pin = level & 1;
  if (pin == 0 && machine.IrqPin == 1) RequestExternalInterrupt(machine);  // falling edge
  machine.IrqPin = pin;
}

void SetInputA(Machine& machine, CellValue level) {
  const std::uint8_t next = Byte(level);
  const std::uint8_t inputs = ~CellByte(machine, kDdrA) & 0x0F;
  // A request needs every input pin of the low four to have been low. With DDR $03 the mask is
  // $0C: $00 to $08 requests, $04 to $0C does not.
  const bool rising = (Byte(machine.INPUTA) & inputs) == 0 && (next & inputs) != 0;
  const bool armed = (CellByte(machine, kMor) & kMorPirq) != 0 && machine.IrqPin == 1;
  if (rising && armed) RequestExternalInterrupt(machine);
  // Stored last, because the edge test above compares against the previous level.
  machine.INPUTA = next;
}

void SetInputB(Machine& machine, CellValue level) { machine.INPUTB = level & 3; }

}  // namespace zev
