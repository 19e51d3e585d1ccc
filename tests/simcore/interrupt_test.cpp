// SWI and interrupt frames, RTI, the stack wrap, interrupt priority, the
// external interrupt's edge and level rules, WAIT and STOP.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simcore/peripherals.h"
#include "test_chip.h"

namespace zev {
namespace {

using testing::Bell;
using testing::Chip;
using Lines = std::vector<std::string>;

// A chip with a program at $200 and the three vectors set: timer $0300,
// external $0340, SWI $0380. Each handler is "RTI" unless a test puts
// something else there.
struct VectoredChip : Chip {
  explicit VectoredChip(std::initializer_list<int> program) {
    Load(kTimerVector, {0x03, 0x00, 0x03, 0x40, 0x03, 0x80});
    Load(0x300, {0x80});
    Load(0x340, {0x80});
    Load(0x380, {0x80});
    Boot(program);
    m.A = 0x11;
    m.X = 0x22;
  }
};

TEST(SoftwareInterrupt, StacksTheFrameAndRtiRestoresIt) {
  VectoredChip chip({0x83, 0x9D});  // SWI; NOP
  chip.m.I = 0;
  chip.m.C = 1;
  chip.m.N = 1;
  chip.Step();
  EXPECT_EQ(chip.m.PC, 0x380);
  EXPECT_EQ(chip.m.SP, 0xFA);
  EXPECT_EQ(chip.m.I, 1);
  EXPECT_EQ(chip.m.CycleCounter, 10u);
  const CellValue frame[] = {0xE5, 0x11, 0x22, 0x02, 0x01};  // CCR, A, X, PC high, PC low
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PeekCell(chip.m, 0xFB + i), frame[i]) << i;
  chip.m.A = chip.m.X = 0;
  chip.m.C = chip.m.N = 0;
  chip.Step();  // RTI
  EXPECT_EQ(chip.m.PC, 0x201);
  EXPECT_EQ(chip.m.SP, 0xFF);
  EXPECT_EQ(chip.Ccr(), 0xE5);
  EXPECT_EQ(chip.m.A, 0x11);
  EXPECT_EQ(chip.m.X, 0x22);
  EXPECT_EQ(chip.m.CycleCounter, 19u);
}

TEST(SoftwareInterrupt, FrameWrapsWithinTheStackPage) {
  VectoredChip chip({0x83});
  chip.m.SP = 0xE2;
  chip.Step();
  EXPECT_EQ(chip.m.SP, 0xFD);
  const std::pair<std::uint16_t, CellValue> frame[] = {{0xE2, 0x01}, {0xE1, 0x02}, {0xE0, 0x22}, {0xFF, 0x11}, {0xFE, 0xE8}};
  for (auto [address, value] : frame) EXPECT_EQ(PeekCell(chip.m, address), value) << address;
  chip.Step();  // RTI pulls from $FE, $FF, $E0, $E1, $E2
  EXPECT_EQ(chip.m.PC, 0x201);
  EXPECT_EQ(chip.m.SP, 0xE2);
}

TEST(SoftwareInterrupt, RefusedWithoutRegistersOrUsableVector) {
  VectoredChip xxA({0x83});
  xxA.m.A = kCellXX;
  xxA.Step();
  EXPECT_EQ(xxA.out.Messages(), Lines{Bell("Attempt to use the uninitialized (XX) accumulator.")});
  EXPECT_EQ(xxA.m.SP, 0xFF);

  VectoredChip highVector({0x83});
  PokeCell(highVector.m, kSwiVector, 0xC0);
  highVector.Step();
  EXPECT_TRUE(highVector.m.HaltRequested);
  EXPECT_EQ(highVector.out.Messages(),
            Lines{"At location 0200 - \aPC value undefined, check vectors and reset processor."});
  EXPECT_EQ(highVector.m.SP, 0xFF);
  EXPECT_EQ(highVector.m.PC, 0x200);
}

TEST(TimerInterrupt, EntryAddsTenCyclesAndStacksTheNextPc) {
  VectoredChip chip({0x4D, 0x9D});  // TSTA (3 cycles); NOP
  PokeCell(chip.m, kTcsr, 0xA0);    // overflow flag and its enable
  chip.m.I = 0;
  chip.Step();
  EXPECT_EQ(chip.m.PC, 0x300);
  EXPECT_EQ(chip.m.CycleCounter, 13u);
  EXPECT_EQ(chip.wait.passed, std::vector<std::uint32_t>{13});
  EXPECT_EQ(PeekCell(chip.m, 0xFF), 0x01);
  EXPECT_EQ(PeekCell(chip.m, 0xFE), 0x02);
  EXPECT_EQ(PeekCell(chip.m, kTimer), 3);  // 13 cycles: three counts, one cycle left
  EXPECT_EQ(chip.m.Prescaler, 1);
}

TEST(TimerInterrupt, RealTimeFlagWithItsEnableRequests) {
  VectoredChip chip({0x9D});
  PokeCell(chip.m, kTcsr, 0x50);
  chip.m.I = 0;
  EXPECT_EQ(PendingInterrupt(chip.m), Interrupt::Timer);
  PokeCell(chip.m, kTcsr, 0x40);
  EXPECT_EQ(PendingInterrupt(chip.m), Interrupt::None);
  PokeCell(chip.m, kTcsr, 0xF0);
  chip.m.I = 1;
  EXPECT_EQ(PendingInterrupt(chip.m), Interrupt::None);
}

TEST(InterruptPriority, TimerFirstThenExternal) {
  VectoredChip chip({0x9D, 0x9D});
  chip.Load(0x300, {0xA6, 0x08, 0xB7, 0x08, 0x80});  // LDA #8; STA TCSR (clears the flag); RTI
  PokeCell(chip.m, kTcsr, 0xA0);
  PokeCell(chip.m, kIcsr, 0x88);
  chip.m.I = 0;
  EXPECT_EQ(PendingInterrupt(chip.m), Interrupt::Timer);
  chip.Step();
  EXPECT_EQ(chip.m.PC, 0x300);
  chip.Step(3);  // the handler; the external request is taken at the end of its RTI
  EXPECT_EQ(chip.m.PC, 0x340);
  EXPECT_EQ(PeekCell(chip.m, kIcsr), 0x80);  // request flag cleared on entry
  EXPECT_EQ(PeekCell(chip.m, 0xFE), 0x02);   // returns to the second NOP
  EXPECT_EQ(PeekCell(chip.m, 0xFF), 0x01);
}

TEST(InterruptEntry, UndefinedRegisterFailsButTheInstructionStands) {
  VectoredChip chip({0x5C, 0x9D});  // INCX; NOP
  chip.m.A = kCellXX;
  PokeCell(chip.m, kTcsr, 0xA0);
  chip.m.I = 0;
  chip.Step();
  EXPECT_EQ(chip.out.Messages(), (Lines{Bell("Attempt to use the uninitialized (XX) accumulator."),
                                        Bell("Interrupt processing failed.")}));
  EXPECT_TRUE(chip.m.HaltRequested);
  EXPECT_EQ(chip.m.X, 0x23);
  // The INCX is done, so the PC has moved past it: going on does not repeat it.
  EXPECT_EQ(chip.m.PC, 0x201);
  EXPECT_EQ(chip.m.SP, 0xFF);
  EXPECT_EQ(chip.m.CycleCounter, 3u);
}

TEST(ExternalInterrupt, EdgeRequestsOnceLevelRequestsAgain) {
  struct Case {
    std::uint8_t mor;
    int entries;  // in 20 steps with the pin held low; the handler is a bare RTI
  };
  // Level sensitive: every RTI is followed at once by the next entry.
  for (const Case& c : {Case{0x00, 1}, Case{kMorLevel, 20}}) {
    VectoredChip chip({0x9D, 0x20, 0xFD});  // NOP; BRA $200
    PokeCell(chip.m, kMor, c.mor);
    chip.m.I = 0;
    SetIrqPin(chip.m, 0);
    EXPECT_EQ(PeekCell(chip.m, kIcsr), 0x88);  // the falling edge set the request
    int entries = 0;
    for (int i = 0; i < 20; ++i) {
      chip.Step();
      entries += chip.m.PC == 0x340;
    }
    EXPECT_EQ(entries, c.entries) << int(c.mor);
  }
}

TEST(ExternalInterrupt, NeedsItsEnableAndOnlyTheFallingEdge) {
  Chip chip;
  chip.Boot({0x9D});
  PokeCell(chip.m, kIcsr, 0x00);
  chip.m.I = 0;
  SetIrqPin(chip.m, 0);
  EXPECT_EQ(PeekCell(chip.m, kIcsr), 0x08);
  EXPECT_EQ(PendingInterrupt(chip.m), Interrupt::None);  // IRQE clear
  PokeCell(chip.m, kIcsr, 0x80);
  SetIrqPin(chip.m, 1);
  SetIrqPin(chip.m, 1);
  EXPECT_EQ(PeekCell(chip.m, kIcsr), 0x80);
  EXPECT_EQ(chip.m.IrqPin, 1);
}

TEST(ExternalInterrupt, PortAInputsRaiseTheRequestWhenRouted) {
  VectoredChip chip({0x9D, 0x9D});
  PokeCell(chip.m, kMor, kMorPirq);
  chip.m.I = 0;
  SetInputA(chip.m, 0x01);
  EXPECT_EQ(PeekCell(chip.m, kIcsr), 0x88);
  chip.Step();
  EXPECT_EQ(chip.m.PC, 0x340);
  // High inputs 4..7 or an already high input do not count.
  PokeCell(chip.m, kIcsr, 0x80);
  SetInputA(chip.m, 0x03);
  SetInputA(chip.m, 0xF0);
  EXPECT_EQ(PeekCell(chip.m, kIcsr), 0x80);
  // Without PIRQ nothing is routed.
  Chip plain;
  plain.Boot({});
  SetInputA(plain.m, 0x01);
  EXPECT_EQ(PeekCell(plain.m, kIcsr), 0x80);
}

TEST(ExternalInterrupt, PortAOutputsAndDirectionChangesRaiseIt) {
  Chip chip;
  chip.Boot({0xA6, 0x0F, 0xB7, 0x04, 0xA6, 0x01, 0xB7, 0x00});  // DDRA := $0F; PORTA := 1
  PokeCell(chip.m, kMor, kMorPirq);
  chip.Step(2);
  EXPECT_EQ(PeekCell(chip.m, kIcsr), 0x80);  // outputs still low
  chip.Step(2);
  EXPECT_EQ(PeekCell(chip.m, kIcsr), 0x88);
  // Turning a bit to output counts when the latch drives the pin high.
  Chip direction;
  direction.Boot({0xA6, 0x01, 0xB7, 0x04});  // DDRA := 1 with PORTA bit 0 high
  PokeCell(direction.m, kMor, kMorPirq);
  PokeCell(direction.m, kPortA, 0x01);
  direction.Step(2);
  EXPECT_EQ(PeekCell(direction.m, kIcsr), 0x88);
}

TEST(Wait, KeepsThePcUntilTheTimerInterrupt) {
  VectoredChip chip({0x8F, 0x9D});  // WAIT; NOP
  PokeCell(chip.m, kTcsr, 0x20);    // overflow interrupt enabled
  int steps = 0;
  while (chip.m.PC == 0x200 && steps < 1000) {
    chip.Step();
    ++steps;
  }
  EXPECT_EQ(steps, 512);  // 2 cycles each: the timer overflows after 1024
  EXPECT_EQ(chip.m.PC, 0x300);
  EXPECT_EQ(PeekCell(chip.m, 0xFF), 0x01);  // resumes after the WAIT
  EXPECT_EQ(chip.m.CycleCounter, 1024u + 10u);
  EXPECT_TRUE(chip.out.Messages().empty());
}

TEST(Stop, WithoutAWakeUpSourceStopsTheSimulation) {
  VectoredChip chip({0x8E, 0x9D});
  PokeCell(chip.m, kTcsr, 0xF3);
  chip.m.CopCounter = 5;
  chip.Step();
  EXPECT_EQ(chip.out.Messages(), Lines{Bell("STOP mode entered.")});
  EXPECT_TRUE(chip.m.HaltRequested);
  EXPECT_EQ(chip.m.PC, 0x200);
  EXPECT_EQ(PeekCell(chip.m, kTcsr), 0x03);
  EXPECT_EQ(chip.m.CopCounter, 0);
  EXPECT_EQ(chip.m.I, 0);
}

TEST(Stop, PendingExternalRequestWakesItAtOnce) {
  VectoredChip chip({0x8E, 0x9D});
  PokeCell(chip.m, kIcsr, 0x08);  // request waiting, enable off: STOP sets it
  chip.Step();
  EXPECT_TRUE(chip.out.Messages().empty());
  EXPECT_EQ(chip.m.PC, 0x340);
  EXPECT_EQ(PeekCell(chip.m, 0xFF), 0x01);
}

TEST(Stop, ActsAsWaitWhenTheMorSaysSo) {
  VectoredChip chip({0x8E, 0x9D});
  PokeCell(chip.m, kMor, kMorSwait);
  PokeCell(chip.m, kTcsr, 0x23);
  chip.Step(3);
  EXPECT_TRUE(chip.out.Messages().empty());
  EXPECT_EQ(chip.m.PC, 0x200);
  EXPECT_EQ(PeekCell(chip.m, kTcsr), 0x23);  // WAIT keeps the timer running
  EXPECT_EQ(chip.m.CycleCounter, 6u);
}

}  // namespace
}  // namespace zev
