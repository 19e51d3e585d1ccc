// A free run (display frozen, listing off, no pod, trace or register
// breakpoint) takes each opcode's own step routine. Every way a step can
// end must come out the same as through the full step: the same lines,
// registers, cycles and timer, at the same step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_chip.h"

namespace zev {
namespace {

using testing::Chip;

// A script wait that ends the run once its cycles have run down.
class WaitFor : public WaitClock {
 public:
  Machine* machine = nullptr;
  int left = 0;
  void WaitCountdown(std::uint32_t cycles) override {
    if (left <= 0) return;
    left -= static_cast<int>(cycles);
    if (left <= 0) machine->HaltRequested = true;
  }
};

// A key that is waiting at the given poll.
class KeyAt : public KeyPoll {
 public:
  int polls = 0;
  int pressAt = 0;
  bool TakeWaitingKey() override { return ++polls == pressAt; }
};

struct FreeRunCase {
  const char* name;
  std::vector<int> program;  // at $200, the reset vector pointing to it
  void (*prepare)(Chip&);    // after the reset
  int runs = 1;              // runs until a halt, one after the other
  int keyAtPoll = 0;         // 0: no key
  int waitCycles = 0;        // a script wait of this many cycles; 0: none
};

void PrintTo(const FreeRunCase& c, std::ostream* os) { *os << c.name; }

// Vectors: timer $0300, external $0340, SWI $0380; RTI at each.
void Vectors(Chip& chip) {
  chip.Load(kTimerVector, {0x03, 0x00, 0x03, 0x40, 0x03, 0x80});
  chip.Load(0x300, {0x80});
  chip.Load(0x340, {0x80});
  chip.Load(0x380, {0x80});
}

void TimerInterrupts(Chip& chip) {
  Vectors(chip);
  PokeCell(chip.m, kTcsr, 0x20);  // overflow interrupt enabled
  chip.m.I = 0;
}

const FreeRunCase kCases[] = {
    {"plain loop to a breakpoint",
     {0x4F, 0x4C, 0xB7, 0xE0, 0x3A, 0xE0, 0xA1, 0x40, 0x26, 0xF7, 0x9D},  // CLRA; INCA; STA; DEC; CMP; BNE; NOP
     [](Chip& c) { c.m.Breakpoints.Set(0x20A, 'c', 0); }},
    {"timer interrupts taken and returned from",
     {0x4C, 0x20, 0xFD},  // INCA; BRA back
     [](Chip& c) {
       TimerInterrupts(c);
       c.m.A = 0;
       c.m.X = 0;
       c.m.Breakpoints.Set(0x300, 'c', 0);
     },
     3},
    {"interrupt entry refused for an XX X register",
     {0x4F, 0x20, 0xFD},  // CLRA; BRA back
     [](Chip& c) { TimerInterrupts(c); },
     2},
    {"external interrupt from the IRQ pin",
     {0x4F, 0x5F, 0x9A, 0x20, 0xFE},  // CLRA; CLRX; CLI; BRA self
     [](Chip& c) {
       Vectors(c);
       c.m.Breakpoints.Set(0x340, 'c', 0);
       c.m.IrqPin = 0;
       PokeCell(c.m, kIcsr, 0x88);
     }},
    {"WAIT until the timer interrupt",
     {0x4F, 0x5F, 0x8F, 0x9D},  // CLRA; CLRX; WAIT; NOP
     [](Chip& c) {
       Vectors(c);
       PokeCell(c.m, kTcsr, 0x20);
       c.m.Breakpoints.Set(0x300, 'c', 0);
     }},
    {"STOP with nothing to wake it", {0x4F, 0x8E}, [](Chip&) {}},
    {"watchdog expiry resets the chip",
     {0x20, 0xFE},  // BRA self
     [](Chip& c) {
       PokeCell(c.m, kMor, 0x01);
       PokeCell(c.m, kTcsr, 0x00);  // fastest real-time rate
     }},
    {"illegal address after a jump", {0x9C, 0xCC, 0x01, 0x50}, [](Chip&) {}},  // RSP; JMP $0150
    {"undefined opcode", {0x9D, 0x9E}, [](Chip&) {}},
    {"XX opcode after the program", {0x9D, 0x9D}, [](Chip&) {}},
    {"XX operand read from RAM", {0xA6, 0x01, 0xBB, 0xE7}, [](Chip&) {}},  // LDA #1; ADD $E7
    {"write watch, then a run on",
     {0xA6, 0x05, 0xB7, 0xE4, 0x4A, 0x26, 0xFD, 0x8E},  // LDA #5; STA $E4; DECA; BNE; STOP
     [](Chip& c) { c.m.Breakpoints.Set(0xE4, 'c', 0); },
     2},
    {"SWI and JSR frames", {0x4F, 0x5F, 0x83, 0xCD, 0x02, 0x09, 0x8E, 0x8E, 0x8E, 0x81}, Vectors},
    {"operator interrupt at the poll",
     {0x20, 0xFE},
     [](Chip& c) {
       c.m.PollInterval = 7;
       c.m.PollCountdown = 7;
     },
     1, 5},
    {"script wait running out in a loop",
     {0x4F, 0x4C, 0x20, 0xFD},  // CLRA; INCA; BRA back
     [](Chip&) {},
     1, 0, 100},
};

struct Outcome {
  std::vector<std::string> lines;
  int steps;
  std::uint16_t pc;
  CellValue a, x;
  std::uint8_t sp, ccr;
  std::uint32_t cycles;
  CellValue timer, tcsr;
  std::vector<CellValue> ram;
  bool operator==(const Outcome&) const = default;
};

Outcome RunCase(const FreeRunCase& c, bool frozen) {
  Chip chip;
  for (std::size_t i = 0; i < c.program.size(); ++i) PokeCell(chip.m, 0x200 + i, c.program[i]);
  chip.Boot({});
  c.prepare(chip);
  KeyAt keys;
  keys.pressAt = c.keyAtPoll;
  chip.m.hooks.keys = &keys;
  WaitFor wait;
  wait.machine = &chip.m;
  wait.left = c.waitCycles;
  chip.m.hooks.wait = &wait;
  chip.m.DisplayFrozen = frozen;
  chip.out.lines.clear();
  int steps = 0;
  for (int run = 0; run < c.runs; ++run) steps += chip.RunUntilHalt(200000);
  Outcome outcome{chip.out.lines, steps, chip.m.PC, chip.m.A, chip.m.X, chip.m.SP, chip.Ccr(), chip.m.CycleCounter,
                  PeekCell(chip.m, kTimer), PeekCell(chip.m, kTcsr), {}};
  for (std::uint16_t address = 0xE0; address <= 0xFF; ++address) outcome.ram.push_back(PeekCell(chip.m, address));
  return outcome;
}

class FreeRunStep : public ::testing::TestWithParam<FreeRunCase> {};

TEST_P(FreeRunStep, EndsAsTheFullStepEnds) {
  const Outcome full = RunCase(GetParam(), false);
  const Outcome free = RunCase(GetParam(), true);
  EXPECT_EQ(free.lines, full.lines);
  EXPECT_EQ(free.steps, full.steps);
  EXPECT_TRUE(free == full);
  // Every case stops with a message before the step limit.
  EXPECT_LT(full.steps, 200000 * GetParam().runs);
  EXPECT_FALSE(full.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeRunStep, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace zev
