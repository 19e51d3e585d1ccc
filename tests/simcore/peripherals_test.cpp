// Port reads and writes, the register write rules for programs and for
// commands, the timer and real-time interrupt periods, the COP, the capture
// line, the pod calls and the screen refresh calls.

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

// Bits set in the direction register read back the latch, clear bits read the input pins. DDR F0,
// data A0 and input 05 give (A0 & F0) | (05 & 0F) = A5. ReadPort and an executed LDA must agree,
// so each case checks both.
TEST(Ports, ReadMixesLatchAndInputsByDirection) {
  struct Case {
    std::uint8_t ddr, data, input, read;
  };
  const Case cases[] = {{0xF0, 0xA0, 0x05, 0xA5}, {0x00, 0xA0, 0x05, 0x05}, {0xFF, 0xA0, 0x05, 0xA0},
                        {0x0F, 0xFF, 0x00, 0x0F}};
  for (const Case& c : cases) {
    Chip chip;
    chip.Boot({0xB6, 0x00});  // LDA PORTA
    PokeCell(chip.m, kDdrA, c.ddr);
    PokeCell(chip.m, kPortA, c.data);
    SetInputA(chip.m, c.input);
    EXPECT_EQ(ReadPort(chip.m, 0), c.read);
    chip.Step();
    EXPECT_EQ(chip.m.A, c.read);
  }
  Chip b;
  b.Boot({});
  PokeCell(b.m, kDdrB, 0x01);
  PokeCell(b.m, kPortB, 0x03);
  // Port B has two pins, so an input of 7 is cut to 3 when it is stored.
  SetInputB(b.m, 0x07);
  EXPECT_EQ(b.m.INPUTB, 3);
  EXPECT_EQ(ReadPort(b.m, 1), 0x03);  // bit 0 from the latch, bit 1 from the pin
}

// One write seen through both paths. The results differ where a store has to follow the register's
// clear and enable rules and a command does not.
struct WriteCase {
  const char* name;
  std::uint16_t address;
  CellValue before;
  std::uint8_t value;
  CellValue afterStore;  // by an instruction
  CellValue afterPoke;   // by a command
};

// A store of FF over C3 in TCSR leaves 33: the flags in bits 7 and 6 can be cleared but not set,
// and the reset bits 3 and 2 are not kept. Writing 08 over C0 clears bit 7 alone and leaves 40. In
// ICSR a 1 in bit 1 clears the request in bit 3, so 82 over 88 gives 80, while a command keeps
// value & 88.
TEST(RegisterWrites, ProgramAndCommandPaths) {
  const WriteCase cases[] = {
      {"TCSR flag resets clear, enables kept", kTcsr, 0xC3, 0xFF, 0x33, 0xFF},
      {"TCSR cannot set flags", kTcsr, 0x03, 0xC0, 0x00, 0xC0},
      {"TCSR overflow reset only", kTcsr, 0xC0, 0x08, 0x40, 0x08},
      {"ICSR acknowledge clears the request", kIcsr, 0x88, 0x82, 0x80, 0x80},
      {"ICSR enable without acknowledge", kIcsr, 0x08, 0x80, 0x88, 0x80},
      {"ICSR command keeps enable and flag bits", kIcsr, 0x00, 0xFF, 0x80, 0x88},
      {"DDRB two bits", kDdrB, 0x00, 0xFF, 0x03, 0x03},
      {"PDRB two bits", kPdrB, 0x00, 0xFF, 0x03, 0x03},
      {"PDRA plain", kPdrA, 0x00, 0x5A, 0x5A, 0x5A},
      {"COP register keeps its cell", kCopRegister, 2, 0x00, 2, 2},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Chip stored;
    // The extended form of STA carries a 16-bit address, so one program shape also reaches
    // registers beyond the first page, such as $3F0.
    stored.Boot({0xA6, c.value, 0xC7, c.address >> 8, c.address & 0xFF});  // LDA #v; STA address
    PokeCell(stored.m, c.address, c.before);
    stored.Step(2);
    EXPECT_EQ(stored.out.Messages(), Lines{});
    EXPECT_EQ(PeekCell(stored.m, c.address), c.afterStore);
    Chip poked;
    poked.Boot({});
    PokeCell(poked.m, c.address, c.before);
    PokeCell(poked.m, c.address, c.value);
    EXPECT_EQ(PeekCell(poked.m, c.address), c.afterPoke);
  }
  Chip epcr;
  PokeCell(epcr.m, kEpcr, 0xFF);
  EXPECT_EQ(PeekCell(epcr.m, kEpcr), 0x05);
}

TEST(RegisterReads, WriteOnlyBitsReadZero) {
  Chip chip;
  chip.Boot({0xB6, 0x08, 0xBE, 0x11});  // LDA TCSR; LDX PDRB
  PokeCell(chip.m, kTcsr, 0xFF);
  // Set in the cell array directly: PokeCell would cut the value to two bits and leave the read
  // mask nothing to remove.
  chip.m.memory.cells[kPdrB] = 0xFF;
  chip.Step(2);
  EXPECT_EQ(chip.m.A, 0xF3);
  EXPECT_EQ(chip.m.X, 0x03);
}

// The bit for PB1 is dropped when both option bits are set, so a store of 3 leaves 1. With either
// option bit alone, both port bits are stored.
TEST(Ports, PortBKeepsOneBitWhenPb1IsTheOscillator) {
  const std::pair<int, int> cases[] = {{kMorPin3 | kMorRc, 1}, {kMorPin3, 3}, {kMorRc, 3}};
  for (auto [mor, stored] : cases) {
    Chip chip;
    chip.Boot({0xA6, 0x03, 0xB7, 0x01});
    PokeCell(chip.m, kMor, mor);
    chip.Step(2);
    EXPECT_EQ(PeekCell(chip.m, kPortB), stored) << mor;
  }
}

// PEBSR selects an entry of the image and bit 7 of PECSR reports it. Entry 9 is set and reads 80;
// entry $10 is clear but starts a row of eight ($10 % 8 = 0), so it reads 01. Writing 20 to PECSR
// programs the selected entry, and the read then gives 80 | 20 | 01 = A1.
TEST(Personality, SelectReadAndProgram) {
  Chip chip;
  chip.m.PersonalityImage[9] = 0x80;
  chip.Boot({0xA6, 0x09, 0xB7, 0x0E, 0xB6, 0x0F,    // PEBSR := 9; LDA PECSR
             0xA6, 0x10, 0xB7, 0x0E, 0xB6, 0x0F,    // PEBSR := $10; LDA PECSR
             0xA6, 0x20, 0xB7, 0x0F, 0xB6, 0x0F});  // PECSR := program; LDA PECSR
  chip.Step(3);
  EXPECT_EQ(chip.m.A, 0x80);
  chip.Step(3);
  EXPECT_EQ(chip.m.A, 0x01);  // first bit of a row of eight, not programmed
  chip.Step(3);
  EXPECT_EQ(chip.m.PersonalityImage[0x10], 0x80);
  EXPECT_EQ(chip.m.A, 0xA1);
  EXPECT_EQ(chip.out.Messages(), Lines{});
}

// NOP takes 2 cycles and BRA 3, so one round makes one timer count and leaves 1 in the prescaler.
// From a fresh boot, 1023 cycles are 255 counts and 3 cycles over; cycle 1024 wraps TIMER from FF
// to 0 and raises bit 7 of TCSR beside the rate bits 03.
TEST(Timer, CountsEveryFourCyclesAndOverflowsEvery1024) {
  Chip chip;
  chip.Boot({0x9D, 0x20, 0xFD});  // NOP; BRA: 5 cycles a round
  chip.Step(2);
  EXPECT_EQ(PeekCell(chip.m, kTimer), 1);
  EXPECT_EQ(chip.m.Prescaler, 1);
  Chip ticks;
  ticks.Boot({});
  TickTimer(ticks.m, 1023);
  EXPECT_EQ(PeekCell(ticks.m, kTcsr), 0x03);
  EXPECT_EQ(PeekCell(ticks.m, kTimer), 0xFF);
  TickTimer(ticks.m, 1);
  EXPECT_EQ(PeekCell(ticks.m, kTcsr), 0x83);
  EXPECT_EQ(PeekCell(ticks.m, kTimer), 0x00);
}

TEST(Timer, RealTimeInterruptPeriodFollowsTheRate) {
  for (std::uint8_t rate = 0; rate < 4; ++rate) {
    Chip chip;
    chip.Boot({});
    PokeCell(chip.m, kTcsr, rate);
    // Rate 0 needs 16 overflows, or 16384 cycles, and each rate step doubles that, up to 128
    // overflows or 131072 cycles.
    const std::uint32_t overflows = 16u << rate;
    TickTimer(chip.m, (overflows - 1) * 1024);
    EXPECT_EQ(PeekCell(chip.m, kTcsr) & 0x40, 0) << int(rate);
    TickTimer(chip.m, 1024);
    EXPECT_EQ(PeekCell(chip.m, kTcsr) & 0x40, 0x40) << int(rate);
    // The flag is not raised again until a full period later.
    PokeCell(chip.m, kTcsr, rate);
    TickTimer(chip.m, (overflows - 1) * 1024);
    EXPECT_EQ(PeekCell(chip.m, kTcsr) & 0x40, 0) << int(rate);
  }
}

TEST(Cop, ResetsTheChipAfterEightRealTimePeriods) {
  Chip chip;
  chip.Boot({0x20, 0xFE});  // BRA $200, never feeding the COP
  PokeCell(chip.m, kMor, kMorCop);
  PokeCell(chip.m, kTcsr, 0);  // fastest real-time rate: 16384 cycles
  chip.m.A = 0x12;
  const int steps = chip.RunUntilHalt(200000);
  EXPECT_EQ(chip.out.Messages(), Lines{Bell("COP timer overflow - chip reset!")});
  // Eight periods are 131072 cycles and BRA takes 3. After 43690 steps the count is 131070, so
  // step 43691 crosses the limit.
  EXPECT_EQ(steps, 8 * 16384 / 3 + 1);
  EXPECT_EQ(chip.m.PC, 0x200);
  // The COP reset reloads the PC and clears the timer and the COP counter, but leaves the
  // accumulator as it was.
  EXPECT_EQ(chip.m.A, 0x12);
  EXPECT_EQ(chip.m.CopCounter, 0);
  EXPECT_FALSE(chip.m.CopResetPending);
  EXPECT_EQ(PeekCell(chip.m, kTimer), 0);
}

TEST(Cop, FedWatchdogNeverExpires) {
  Chip chip;
  chip.Boot({0x4F, 0xC7, 0x03, 0xF0, 0x20, 0xFB});  // CLRA; STA $3F0; BRA back
  PokeCell(chip.m, kMor, kMorCop);
  EXPECT_EQ(chip.RunUntilHalt(100000), 100000);
  EXPECT_TRUE(chip.out.Messages().empty());
  // A write with bit 0 set does not feed it.
  chip.m.CopCounter = 5;
  PokeCell(chip.m, kCopRegister, 1);
  EXPECT_EQ(chip.m.CopCounter, 5);
  PokeCell(chip.m, kCopRegister, 0);
  EXPECT_EQ(chip.m.CopCounter, 0);
}

// LDA immediate takes 2 cycles and each direct STA 4, so the port stores begin at cycles 2 and 6.
// The port B entry holds 1 because 5 is cut to two bits first; STA $E0 goes to RAM and adds no
// entry.
TEST(Capture, ProgramPortWritesWithTheCycleCountBefore) {
  Chip chip;
  chip.Boot({0xA6, 0x05, 0xB7, 0x00, 0xB7, 0x01, 0xB7, 0xE0});
  chip.Step(4);
  ASSERT_EQ(chip.capture.entries.size(), 2u);
  EXPECT_EQ(chip.capture.entries[0].address, 0);
  EXPECT_EQ(chip.capture.entries[0].value, 5);
  EXPECT_EQ(chip.capture.entries[0].cycles, 2u);
  EXPECT_EQ(chip.capture.entries[1].address, 1);
  EXPECT_EQ(chip.capture.entries[1].value, 1);
  EXPECT_EQ(chip.capture.entries[1].cycles, 6u);
  PokeCell(chip.m, kPortA, 7);  // commands are not captured
  EXPECT_EQ(chip.capture.entries.size(), 2u);
}

class FakePod : public PodLink {
 public:
  bool resetLow = false;
  bool attention = false;
  bool resetDropsOnExchange = false;
  int exchanges = 0;
  int resets = 0;
  std::vector<std::pair<int, int>> transfers;
  // Must point at the chip's machine before the first exchange, because ExchangeStatus writes
  // INPUTA through it.
  Machine* machine = nullptr;
  bool ResetLineLow() override { return resetLow; }
  bool Attention() override { return attention; }
  void ExchangeStatus() override {
    ++exchanges;
    machine->INPUTA = 0x5A;
    // Lets the line fall in the middle of a step, after the check at its start has already passed.
    if (resetDropsOnExchange) resetLow = true;
  }
  void Transfer(std::uint8_t command, std::uint8_t data) override { transfers.push_back({command, data}); }
  void ResetAndDetect() override { ++resets; }
};

TEST(Pod, PortTrafficGoesThroughThePod) {
  Chip chip;
  FakePod pod;
  pod.machine = &chip.m;
  chip.m.hooks.pod = &pod;
  chip.Boot({0xA6, 0x0F, 0xB7, 0x04, 0xB6, 0x00});  // DDRA := $0F; LDA PORTA
  EXPECT_EQ(pod.resets, 1);
  // The fake's ResetAndDetect just counts, so the test marks the pod as attached itself.
  chip.m.PodAttached = true;
  chip.Step(3);
  EXPECT_EQ(pod.transfers, (std::vector<std::pair<int, int>>{{4, 0x0F}}));
  EXPECT_EQ(pod.exchanges, 1);
  EXPECT_EQ(chip.m.A, 0x5A);  // the pins as the pod reports them
}

TEST(Pod, ResetLineStopsAndResets) {
  Chip chip;
  FakePod pod;
  pod.machine = &chip.m;
  chip.m.hooks.pod = &pod;
  chip.Boot({0x9D, 0x9D, 0x9D});
  chip.m.PodAttached = true;
  pod.resetLow = true;
  chip.Step();
  EXPECT_EQ(chip.out.lines, Lines{"RESET on pod is low - chip in reset state"});
  EXPECT_EQ(chip.m.PC, 0x200);
  // The line dropping during a step resets the chip after it.
  pod.resetLow = false;
  chip.m.HaltRequested = false;
  chip.Step();
  EXPECT_EQ(chip.m.PC, 0x201);
  pod.attention = true;
  pod.resetDropsOnExchange = true;
  chip.m.HaltRequested = false;
  chip.Step();
  EXPECT_TRUE(chip.m.HaltRequested);
  EXPECT_EQ(chip.m.PC, 0x200);
  // One call comes from Boot and one from the line dropping during a step; the step refused at its
  // start adds none.
  EXPECT_EQ(pod.resets, 2);
}

class CountingScreen : public ScreenRefresh {
 public:
  int all = 0, pc = 0, cycles = 0, ports = 0, timer = 0;
  std::vector<std::pair<int, CellValue>> cells;
  void RefreshAll() override { ++all; }
  void RefreshPc() override { ++pc; }
  void ShowCycles() override { ++cycles; }
  void RefreshPortsAndPins() override { ++ports; }
  void RefreshTimerWindow() override { ++timer; }
  void RefreshMemoryCell(std::uint16_t address, CellValue shown) override { cells.push_back({address, shown}); }
};

TEST(ScreenRefresh, PerInstructionUpdatesOnlyWhenNotFrozen) {
  for (bool frozen : {false, true}) {
    Chip chip;
    chip.Boot({0xA6, 0x05, 0xB7, 0xE0, 0xB7, 0x00});  // LDA #5; STA $E0; STA PORTA
    // Hooked up after Boot, so that refreshes made while booting are not counted.
    CountingScreen screen;
    chip.m.hooks.screen = &screen;
    chip.m.DisplayFrozen = frozen;
    chip.Step(3);
    const int expected = frozen ? 0 : 1;
    EXPECT_EQ(screen.pc, 3 * expected);
    EXPECT_EQ(screen.cycles, 3 * expected);
    EXPECT_EQ(screen.all, expected);
    EXPECT_EQ(screen.ports, expected);
    EXPECT_EQ(screen.timer, 3 * 2 * expected);  // TIMER and TCSR after every tick
    // A command's write is always shown, a port as the pins read.
    screen.cells.clear();
    PokeCell(chip.m, kDdrA, 0xF0);
    SetInputA(chip.m, 0x0C);
    PokeCell(chip.m, kPortA, 0x30);
    ASSERT_FALSE(screen.cells.empty());
    // With DDRA at F0 the shown value is (30 & F0) | (0C & 0F) = 3C.
    EXPECT_EQ(screen.cells.back(), (std::pair<int, CellValue>{0, 0x3C}));
  }
}

}  // namespace
}  // namespace zev
