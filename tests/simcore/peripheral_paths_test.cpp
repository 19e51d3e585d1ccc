// Peripheral paths beyond the plain register rules: the personality
// registers written by commands and by programs in turn, the timer
// write-back acting on reset bits a command left in TCSR, port A edges and
// levels routed to the IRQ logic, wake-ups from STOP and WAIT, and the
// watchdog as the MOR switches it.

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

// Vectors: timer $0300, external $0340, each a bare RTI; A and X defined so
// that an interrupt can stack them.
struct VectoredChip : Chip {
  explicit VectoredChip(std::initializer_list<int> program) {
    Load(kTimerVector, {0x03, 0x00, 0x03, 0x40});
    Load(0x300, {0x80});
    Load(0x340, {0x80});
    Boot(program);
    m.A = 0x11;
    m.X = 0x22;
  }
};

struct Write {
  bool byProgram;  // StoreCell, else PokeCell
  std::uint16_t address;
  std::uint8_t value;
};

TEST(Personality, CommandsAndProgramsShareTheSelection) {
  struct Case {
    const char* name;
    std::vector<Write> writes;
    CellValue pecsr;
    CellValue read;               // bit 0 reads from the selection alone
    std::vector<int> programmed;  // image entries at $80, $2A programmed beforehand
  };
  const Case cases[] = {
      // Selecting by command copies the selection in through the program
      // path, which keeps the program bit (and programs the new bit).
      {"command select keeps a program's program bit",
       {{true, kPecsr, 0x20}, {false, kPebsr, 0x09}},
       0xA0,
       0xA0,
       {0, 9, 0x2A}},
      {"command PECSR sets bits 7 and 0 only", {{false, kPebsr, 0x03}, {false, kPecsr, 0xFF}}, 0x81, 0x80, {3, 0x2A}},
      {"program PECSR keeps bit 5, bit 0 only at a row start",
       {{true, kPebsr, 0x03}, {true, kPecsr, 0xFF}},
       0xA0,
       0xA0,
       {3, 0x2A}},
      {"command select of a row start", {{false, kPebsr, 0x08}}, 0x01, 0x01, {0x2A}},
      {"command select of a programmed bit", {{false, kPebsr, 0x2A}}, 0x80, 0x80, {0x2A}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chip chip;
    chip.m.PersonalityImage[0x2A] = 0x80;
    chip.Boot({});
    for (const Write& w : c.writes) {
      if (w.byProgram) {
        StoreCell(chip.m, w.address, w.value);
      } else {
        PokeCell(chip.m, w.address, w.value);
      }
    }
    EXPECT_EQ(PeekCell(chip.m, kPecsr), c.pecsr);
    EXPECT_EQ(ReadCell(chip.m, kPecsr), c.read);
    std::vector<int> programmed;
    for (int bit = 0; bit < 64; ++bit) {
      if (chip.m.PersonalityImage[bit] == 0x80) programmed.push_back(bit);
    }
    EXPECT_EQ(programmed, c.programmed);
    EXPECT_EQ(chip.out.Messages(), Lines{});
  }
}

// The timer's write-back after every instruction goes through the program
// path, so flag reset bits that only a command can leave in TCSR act then;
// the lean free-run step must do the same.
TEST(Timer, WriteBackActsOnResetBitsACommandLeft) {
  struct Case {
    std::uint8_t poked;
    CellValue after;
  };
  const Case cases[] = {{0xCF, 0x03}, {0xC8, 0x40}, {0xC4, 0x80}, {0xC3, 0xC3}, {0xF0, 0xF0}};
  for (bool frozen : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "TCSR " << std::hex << int(c.poked) << (frozen ? " frozen" : ""));
      Chip chip;
      chip.Boot({0x9D});  // NOP
      chip.m.DisplayFrozen = frozen;
      PokeCell(chip.m, kTcsr, c.poked);
      EXPECT_EQ(PeekCell(chip.m, kTcsr), c.poked);  // the command writes every bit
      chip.Step();
      EXPECT_EQ(PeekCell(chip.m, kTcsr), c.after);
      EXPECT_EQ(PeekCell(chip.m, kTimer), 0);  // 2 cycles: no count yet
    }
  }
}

enum class Change { DdrA, PortA, InputA };

// Port A bits 0..3 routed to the IRQ logic (PIRQ): the first pin to go high
// sets the request flag. A data write looks only at the outputs, an input
// change only at the inputs, a direction change at the pins as each
// direction makes them.
TEST(ExternalInterrupt, PortAEdgeRules) {
  struct Case {
    const char* name;
    std::uint8_t ddr, data, input;
    std::uint8_t irqPin;
    Change change;
    std::uint8_t value;
    bool requested;
  };
  const Case cases[] = {
      {"input rises", 0x00, 0x00, 0x00, 1, Change::InputA, 0x08, true},
      {"input rises while an output is high", 0x01, 0x01, 0x00, 1, Change::InputA, 0x02, true},
      {"input under an output bit rises", 0x01, 0x00, 0x00, 1, Change::InputA, 0x01, false},
      {"another input rises while one is high", 0x00, 0x00, 0x01, 1, Change::InputA, 0x03, false},
      {"output rises while an input is high", 0x01, 0x00, 0x02, 1, Change::PortA, 0x01, true},
      {"latch bit of an input rises", 0x01, 0x00, 0x00, 1, Change::PortA, 0x02, false},
      {"output bit 4 rises", 0xFF, 0x00, 0x00, 1, Change::PortA, 0x10, false},
      {"output turns input over a high pin", 0x01, 0x00, 0x01, 1, Change::DdrA, 0x00, true},
      {"output turns input over a low pin", 0x01, 0x00, 0x00, 1, Change::DdrA, 0x00, false},
      {"input turns output with its latch high", 0x00, 0x04, 0x00, 1, Change::DdrA, 0x04, true},
      {"a high pin stays high across the change", 0x00, 0x01, 0x01, 1, Change::DdrA, 0x01, false},
      {"no edges while the IRQ pin is low", 0x00, 0x00, 0x00, 0, Change::InputA, 0x01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chip chip;
    chip.Boot({});
    PokeCell(chip.m, kMor, kMorPirq);
    PokeCell(chip.m, kDdrA, c.ddr);
    PokeCell(chip.m, kPortA, c.data);
    chip.m.INPUTA = c.input;
    chip.m.IrqPin = c.irqPin;
    PokeCell(chip.m, kIcsr, 0x80);
    switch (c.change) {
      case Change::DdrA: StoreCell(chip.m, kDdrA, c.value); break;
      case Change::PortA: StoreCell(chip.m, kPortA, c.value); break;
      case Change::InputA: SetInputA(chip.m, c.value); break;
    }
    EXPECT_EQ((PeekCell(chip.m, kIcsr) & 0x08) != 0, c.requested);
  }
  // Without PIRQ the same changes request nothing.
  Chip plain;
  plain.Boot({});
  StoreCell(plain.m, kPortA, 0x01);
  StoreCell(plain.m, kDdrA, 0x01);
  SetInputA(plain.m, 0x02);
  EXPECT_EQ(PeekCell(plain.m, kIcsr), 0x80);
}

// With PIRQ and LEVEL both set, a high port A pin 0..3 requests the
// external interrupt for as long as it stays high, output or input.
TEST(ExternalInterrupt, PortALevelsRequestWhileHigh) {
  struct Case {
    std::uint8_t mor, ddr, data, input;
    Interrupt pending;
  };
  const std::uint8_t both = kMorPirq | kMorLevel;
  const Case cases[] = {
      {both, 0x00, 0x00, 0x01, Interrupt::External},      {both, 0x08, 0x08, 0x00, Interrupt::External},
      {both, 0x01, 0x00, 0x01, Interrupt::None},          {both, 0x00, 0x00, 0x10, Interrupt::None},
      {kMorLevel, 0x00, 0x00, 0x01, Interrupt::None},     {kMorPirq, 0x00, 0x00, 0x01, Interrupt::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "MOR " << int(c.mor) << " DDRA " << int(c.ddr) << " PORTA "
                                      << int(c.data) << " INPUTA " << int(c.input));
    Chip chip;
    chip.Boot({});
    PokeCell(chip.m, kMor, c.mor);
    PokeCell(chip.m, kDdrA, c.ddr);
    PokeCell(chip.m, kPortA, c.data);
    chip.m.INPUTA = c.input;
    PokeCell(chip.m, kIcsr, 0x80);  // enabled, no request flag
    chip.m.I = 0;
    EXPECT_EQ(PendingInterrupt(chip.m), c.pending);
    PokeCell(chip.m, kIcsr, 0x00);
    EXPECT_EQ(PendingInterrupt(chip.m), Interrupt::None);  // the enable gates the level too
  }
}

TEST(Stop, IrqLevelHeldLowWakesIt) {
  VectoredChip chip({0x8E, 0x9D});  // STOP; NOP
  PokeCell(chip.m, kMor, kMorLevel);
  SetIrqPin(chip.m, 0);
  PokeCell(chip.m, kIcsr, 0x00);  // flag and enable cleared: only the level is left
  chip.Step();
  EXPECT_TRUE(chip.out.Messages().empty());
  EXPECT_EQ(chip.m.PC, 0x340);
  EXPECT_EQ(PeekCell(chip.m, 0xFF), 0x01);  // returns after the STOP
  EXPECT_EQ(chip.m.CycleCounter, 12u);
  // Edge sensitive, the same pin wakes nothing: the run stops at the STOP.
  VectoredChip edge({0x8E});
  SetIrqPin(edge.m, 0);
  PokeCell(edge.m, kIcsr, 0x00);
  edge.Step();
  EXPECT_EQ(edge.out.Messages(), Lines{Bell("STOP mode entered.")});
  EXPECT_EQ(edge.m.PC, 0x200);
}

TEST(Wait, IrqFallingEdgeWakesIt) {
  VectoredChip chip({0x8F, 0x9D});  // WAIT; NOP
  chip.Step(3);
  EXPECT_EQ(chip.m.PC, 0x200);
  EXPECT_EQ(chip.m.CycleCounter, 6u);
  SetIrqPin(chip.m, 0);
  chip.Step();
  EXPECT_EQ(chip.m.PC, 0x340);
  EXPECT_EQ(PeekCell(chip.m, kIcsr), 0x80);  // the entry took the request
  EXPECT_EQ(PeekCell(chip.m, 0xFF), 0x01);
  EXPECT_EQ(PeekCell(chip.m, 0xFB), 0xE0);  // stacked with I clear, as WAIT left it
  chip.Step();                               // RTI
  EXPECT_EQ(chip.m.PC, 0x201);
  EXPECT_EQ(chip.m.I, 0);
}

// Eight real-time periods without a COP clear: at the fastest rate a period
// is 16 overflows of 1024 cycles, at RT 1 32 overflows.
TEST(Cop, ExpiresOnlyWhenTheMorEnablesIt) {
  struct Case {
    std::uint8_t mor, rate;
    std::uint32_t cycles;
    bool expired;
    std::uint8_t counter;
  };
  const Case cases[] = {
      {kMorCop, 0, 8 * 16384 - 1, false, 7}, {kMorCop, 0, 8 * 16384, true, 0},
      {kMorCop, 1, 8 * 32768 - 1, false, 7}, {kMorCop, 1, 8 * 32768, true, 0},
      {0x00, 0, 8 * 16384, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "MOR " << int(c.mor) << " RT " << int(c.rate) << " cycles " << c.cycles);
    Chip chip;
    chip.Boot({});
    PokeCell(chip.m, kMor, c.mor);
    PokeCell(chip.m, kTcsr, c.rate);
    TickTimer(chip.m, c.cycles);
    EXPECT_EQ(chip.m.CopResetPending, c.expired);
    EXPECT_EQ(chip.m.CopCounter, c.counter);
    EXPECT_EQ(chip.out.Messages(), c.expired ? Lines{Bell("COP timer overflow - chip reset!")} : Lines{});
  }
}

// The watchdog running out during the ticks of an interrupt entry resets
// the chip at the end of that step.
TEST(Cop, ExpiryDuringAnInterruptEntryResetsAfterIt) {
  VectoredChip chip({0x9D, 0x9D});
  PokeCell(chip.m, kMor, kMorCop);
  PokeCell(chip.m, kTcsr, 0xA0);   // overflow flag and enable, RT 0
  PokeCell(chip.m, kTimer, 0xFE);  // the entry's 10 cycles overflow it
  chip.m.RtiDivider = 15;          // and that overflow ends a period
  chip.m.CopCounter = 7;
  chip.m.I = 0;
  chip.Step();
  EXPECT_EQ(chip.out.Messages(), Lines{Bell("COP timer overflow - chip reset!")});
  EXPECT_TRUE(chip.m.HaltRequested);
  EXPECT_EQ(chip.m.PC, 0x200);
  EXPECT_EQ(chip.m.SP, 0xFF);
  EXPECT_EQ(chip.m.I, 1);
  EXPECT_EQ(PeekCell(chip.m, kTcsr), 0x03);
  EXPECT_FALSE(chip.m.CopResetPending);
}

class CountingScreen : public ScreenRefresh {
 public:
  int all = 0, ports = 0, timer = 0;
  std::vector<std::pair<int, CellValue>> cells;
  void RefreshAll() override { ++all; }
  void RefreshPortsAndPins() override { ++ports; }
  void RefreshTimerWindow() override { ++timer; }
  void RefreshMemoryCell(std::uint16_t address, CellValue shown) override { cells.push_back({address, shown}); }
};

// A program's write refreshes nothing while the display is frozen; a
// command's write always shows its cell and its window, and only the full
// refresh after a port write waits for the run to end.
TEST(ScreenRefresh, EachWritePathRefreshesItsFields) {
  struct Case {
    const char* name;
    bool frozen, byProgram;
    std::uint16_t address;
    int all, ports, timer, cells;
  };
  const Case cases[] = {
      {"program DDRA", false, true, kDdrA, 1, 1, 0, 1},   {"program DDRA frozen", true, true, kDdrA, 0, 0, 0, 0},
      {"command DDRA frozen", true, false, kDdrA, 0, 1, 0, 1}, {"command PORTB", false, false, kPortB, 1, 1, 0, 1},
      {"program TCSR", false, true, kTcsr, 0, 0, 1, 1},   {"command TCSR frozen", true, false, kTcsr, 0, 0, 1, 1},
      {"command TIMER", false, false, kTimer, 0, 0, 1, 1}, {"program PDRB", false, true, kPdrB, 0, 0, 0, 1},
      {"command MOR frozen", true, false, kMor, 0, 1, 0, 1}, {"program RAM frozen", true, true, 0xE0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chip chip;
    chip.Boot({});
    CountingScreen screen;
    chip.m.hooks.screen = &screen;
    chip.m.DisplayFrozen = c.frozen;
    if (c.byProgram) {
      StoreCell(chip.m, c.address, 0x01);
    } else {
      PokeCell(chip.m, c.address, 0x01);
    }
    EXPECT_EQ(screen.all, c.all);
    EXPECT_EQ(screen.ports, c.ports);
    EXPECT_EQ(screen.timer, c.timer);
    EXPECT_EQ(static_cast<int>(screen.cells.size()), c.cells);
  }
}

class InputsPod : public PodLink {
 public:
  Machine* machine = nullptr;
  void ExchangeStatus() override {
    machine->INPUTA = 0x3C;
    machine->INPUTB = 0x02;
  }
};

// With the pod attached a port read returns the pins it reports, and shows
// the fresh levels in cells 0 and 1 unless a free run is in progress.
TEST(Pod, PortReadShowsTheReportedLevels) {
  for (bool frozen : {false, true}) {
    Chip chip;
    chip.Boot({});
    InputsPod pod;
    pod.machine = &chip.m;
    CountingScreen screen;
    chip.m.hooks.pod = &pod;
    chip.m.hooks.screen = &screen;
    PokeCell(chip.m, kDdrA, 0xFF);  // all outputs: the pod still has the last word
    PokeCell(chip.m, kPortA, 0x00);
    chip.m.PodAttached = true;
    chip.m.DisplayFrozen = frozen;
    screen.cells.clear();
    EXPECT_EQ(ReadPort(chip.m, 0), 0x3C);
    EXPECT_EQ(ReadPort(chip.m, 1), 0x02);
    using Cells = std::vector<std::pair<int, CellValue>>;
    EXPECT_EQ(screen.cells, frozen ? Cells{} : (Cells{{0, 0x3C}, {1, 0x02}, {0, 0x3C}, {1, 0x02}}));
  }
}

// Undefined DDR or input levels read as undefined, unless the DDR makes
// every pin an output.
TEST(Ports, UndefinedLevelsReadUndefined) {
  struct Case {
    CellValue ddr, input, read;
  };
  const Case cases[] = {{0x00, kCellXX, kCellXX}, {0xF0, kCellXX, kCellXX}, {0xFF, kCellXX, 0xA0},
                        {0xF0, kCellUU, kCellUU}, {kCellXX, 0x05, kCellXX}};
  for (const Case& c : cases) {
    Chip chip;
    chip.Boot({});
    PokeCell(chip.m, kPortA, 0xA0);
    chip.m.memory.cells[kDdrA] = c.ddr;
    chip.m.INPUTA = c.input;
    EXPECT_EQ(ReadPort(chip.m, 0), c.read) << c.ddr << " " << c.input;
  }
}

}  // namespace

// A reset selects personality bit 0 again; a program bit left set by the
// program must not turn that selection into programming bit 0, or every
// COP or illegal-address reset would burn a bit into eprom.per.
TEST(Personality, ResetWithTheProgramBitSetProgramsNothing) {
  Chip chip;
  chip.Boot({});
  PokeCell(chip.m, kPebsr, 0x09);
  StoreCell(chip.m, kPecsr, 0x20);  // programs bit 9 and leaves the program bit set
  ResetChip(chip.m);
  std::vector<int> programmed;
  for (int bit = 0; bit < 64; ++bit) {
    if (chip.m.PersonalityImage[bit] == 0x80) programmed.push_back(bit);
  }
  EXPECT_EQ(programmed, std::vector<int>{9});
  EXPECT_EQ(PeekCell(chip.m, kPebsr), 0);
  EXPECT_EQ(PeekCell(chip.m, kPecsr), 0x01);
}

}  // namespace zev
