// The order of checks of a step: undefined values refused before anything
// changes, the two messages of an XX opcode, the PC range, the illegal
// address reset, breakpoints, register breakpoints, trace and the polls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simcore/opcode_tables.h"
#include "simcore/sim_errors.h"
#include "test_chip.h"

namespace zev {
namespace {

using testing::Bell;
using testing::Chip;
using Lines = std::vector<std::string>;

std::string Loc(const char* address, const char* message) {
  return std::string("At location ") + address + " - \a" + message;
}

const char* kXXMemory = "Attempt to use uninitialized (XX) memory.";
const char* kUUMemory = "Attempt to use unimplemented (UU) memory.";

TEST(UndefinedValues, AccumulatorMustBeLoadedFirst) {
  Chip chip;
  chip.Boot({0x4C, 0xA6, 0x05, 0x4C});  // INCA; LDA #5; INCA
  chip.Step();
  EXPECT_EQ(chip.out.Messages(), Lines{Bell("Attempt to use the uninitialized (XX) accumulator.")});
  EXPECT_EQ(chip.m.PC, 0x200);
  EXPECT_EQ(chip.m.CycleCounter, 0u);
  EXPECT_EQ(PeekCell(chip.m, kTimer), 0);
  chip.out.lines.clear();
  chip.m.HaltRequested = false;
  chip.m.PC = 0x201;
  DecodeAtPc(chip.m);
  chip.Step(2);
  EXPECT_EQ(chip.out.Messages(), Lines{});
  EXPECT_EQ(chip.m.A, 6);
}

struct RefusalCase {
  const char* name;
  std::vector<int> program;
  CellValue a, x;
  Lines messages;
};

TEST(UndefinedValues, RefusedStepsChangeNothing) {
  const RefusalCase cases[] = {
      {"store of XX accumulator", {0xB7, 0xE0}, kCellXX, 0, {Bell("Attempt to use the uninitialized (XX) accumulator.")}},
      {"indexed with XX X", {0xF6}, 0, kCellXX, {Bell("Attempt to use the uninitialized (XX) X register.")}},
      {"read of XX RAM", {0xB6, 0xE0}, 0, 0, {Loc("00E0", kXXMemory)}},
      {"read of unimplemented", {0xB6, 0x80}, 0, 0, {Loc("0080", kUUMemory)}},
      {"16-bit offset past the map", {0xD6, 0x03, 0xFF}, 0, 1, {Loc("0400", kUUMemory)}},
      {"store past the map", {0xD7, 0x03, 0xFF}, 0, 1, {Loc("0400", kUUMemory)}},
      {"store to EPROM", {0xC7, 0x02, 0x00}, 0, 0, {Loc("0200", "Attempt to write to a read-only memory.")}},
      {"store to MOR", {0xB7, 0x17}, 0, 0, {Bell("Can only write to MOR register in Expanded Test Mode.")}},
      {"store to TIMER", {0xB7, 0x09}, 0, 0, {Bell("Attempt to write value to Timer Counter Register.")}},
      {"RMW of a hole", {0x3C, 0x06}, 0, 0, {Loc("0006", kUUMemory)}},
      {"RTS from XX stack", {0x81}, 0, 0, {Loc("00E0", kXXMemory)}},
      {"undefined opcode", {0xA7}, 0, 0, {Bell("Unimplemented opcode encountered - consult system programmer.")}},
      {"undefined opcode needs its X", {0x71}, 0, kCellXX, {Bell("Attempt to use the uninitialized (XX) X register.")}},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Chip chip;
    chip.Load(0x200, {});
    for (std::size_t i = 0; i < c.program.size(); ++i) PokeCell(chip.m, 0x200 + i, c.program[i]);
    chip.Boot({});
    chip.m.A = c.a;
    chip.m.X = c.x;
    const SimMemory before = chip.m.memory;
    chip.Step();
    EXPECT_EQ(chip.out.Messages(), c.messages);
    EXPECT_TRUE(chip.m.HaltRequested);
    EXPECT_EQ(chip.m.PC, 0x200);
    EXPECT_EQ(chip.m.SP, 0xFF);
    EXPECT_EQ(chip.m.CycleCounter, 0u);
    EXPECT_TRUE(before.cells == chip.m.memory.cells);
    // The halting step prints its register line even with listing off.
    ASSERT_FALSE(chip.out.lines.empty());
    EXPECT_EQ(chip.out.lines.back().substr(0, 8), "PC=0200 ");
  }
}

TEST(UndefinedValues, EveryUndefinedOpcodeStops) {
  for (unsigned opcode = 0; opcode < 256; ++opcode) {
    if (IsDefinedOpcode(opcode)) continue;
    Chip chip;
    chip.Boot({static_cast<int>(opcode)});
    chip.m.A = 0;
    chip.m.X = 0xE0;
    PokeCell(chip.m, 0xE0, 0);
    chip.Step();
    EXPECT_EQ(chip.out.Messages(), Lines{Bell("Unimplemented opcode encountered - consult system programmer.")})
        << std::hex << opcode;
    EXPECT_EQ(LengthTable[opcode], 1) << std::hex << opcode;
  }
}

TEST(UndefinedValues, HoleReadYieldsUUThatLaterStopsTheAccumulator) {
  Chip chip;
  chip.Boot({0xB6, 0x02, 0xB7, 0xE0});  // LDA $02; STA $E0
  chip.Step();
  EXPECT_EQ(chip.m.A, kCellUU);
  EXPECT_FALSE(chip.m.HaltRequested);
  chip.Step();
  EXPECT_EQ(chip.out.Messages(), Lines{Bell("Attempt to use the uninitialized (XX) accumulator.")});
}

TEST(InstructionBytes, XXOpcodeGivesTwoMessages) {
  Chip chip;
  chip.Boot({0x20, 0x0E});  // BRA $210, into XX EPROM
  chip.Step(2);
  EXPECT_EQ(chip.out.Messages(), (Lines{Loc("0210", kXXMemory), Bell("Uninitialized (XX) opcode.")}));
  EXPECT_EQ(chip.m.PC, 0x210);
}

TEST(InstructionBytes, EachUndefinedByteIsReported) {
  Chip chip;
  chip.Boot({});
  // LDA #: opcode in the last RAM byte, its operand in the UU hole above.
  PokeCell(chip.m, 0xFF, 0xA6);
  chip.m.PC = 0xFF;
  DecodeAtPc(chip.m);
  chip.Step();
  EXPECT_EQ(chip.out.Messages(), Lines{Loc("0100", kUUMemory)});
  // BRSET with both operand bytes XX: both reported.
  chip.out.lines.clear();
  PokeCell(chip.m, 0x300, 0x00);
  chip.m.PC = 0x300;
  chip.m.HaltRequested = false;
  DecodeAtPc(chip.m);
  chip.Step();
  EXPECT_EQ(chip.out.Messages(), (Lines{Loc("0301", kXXMemory), Loc("0302", kXXMemory)}));
}

TEST(InstructionBytes, ExecutingUnimplementedMemory) {
  Chip chip;
  chip.Boot({});
  chip.m.PC = 0x050;
  DecodeAtPc(chip.m);
  chip.Step();
  EXPECT_EQ(chip.out.Messages(),
            (Lines{Loc("0050", kUUMemory), Bell("Attempt to execute from unimplemented (UU) ROM.")}));
}

TEST(ProgramCounter, OutsideTheMapStopsBeforeAnything) {
  for (std::uint16_t pc : {std::uint16_t{0x400}, std::uint16_t{0x7FFF}, PcUndefined}) {
    Chip chip;
    chip.Boot({0x9D});
    chip.m.PC = pc;
    DecodeAtPc(chip.m);
    chip.Step();
    // Only the message: no register line from a step that never started.
    EXPECT_EQ(chip.out.lines, Lines{Bell("PC value undefined, check vectors and reset processor.")});
    EXPECT_TRUE(chip.m.HaltRequested);
  }
}

TEST(ProgramCounter, IllegalAddressResetsTheChip) {
  Chip chip;
  chip.Boot({0xA6, 0x07, 0x9C, 0xCC, 0x01, 0x50});  // LDA #7; RSP; JMP $0150
  chip.m.SP = 0xF0;
  chip.Step(3);
  EXPECT_EQ(chip.out.Messages(), Lines{Loc("0203", "ILADR Illegal Address Reset.")});
  EXPECT_TRUE(chip.m.HaltRequested);
  EXPECT_EQ(chip.m.PC, 0x200);  // through the reset vector
  EXPECT_EQ(chip.m.SP, 0xFF);
  EXPECT_EQ(chip.m.A, 7);
  EXPECT_EQ(chip.m.CycleCounter, 2u + 2u + 3u);
}

TEST(ProgramCounter, BranchIntoTheHoleResets) {
  Chip chip;
  chip.Boot({0x20, 0x80});  // BRA back to $0182
  PokeCell(chip.m, 0x3FF, 0x80);  // reset vector now $0280
  PokeCell(chip.m, 0x280, 0x9D);
  chip.Step();
  EXPECT_EQ(chip.out.Messages(), Lines{Loc("0200", "ILADR Illegal Address Reset.")});
  EXPECT_EQ(chip.m.PC, 0x280);
}

TEST(Breakpoints, StopBeforeTheInstructionAtTheBreakpoint) {
  Chip chip;
  chip.Boot({0x9D, 0x4F, 0x20, 0xFC});  // NOP; CLRA; BRA $200
  chip.m.Breakpoints.Set(0x201, 'c', 0);
  EXPECT_EQ(chip.RunUntilHalt(), 1);
  EXPECT_EQ(chip.out.Messages(), Lines{Bell("Preset breakpoint encountered. ")});
  EXPECT_EQ(chip.m.PC, 0x201);
  EXPECT_EQ(chip.m.A, kCellXX);
  // Starting on the breakpoint executes it; the run stops when it comes round.
  chip.out.lines.clear();
  EXPECT_EQ(chip.RunUntilHalt(), 3);
  EXPECT_EQ(chip.m.PC, 0x201);
  EXPECT_EQ(chip.m.A, 0);
}

TEST(Breakpoints, RegisterBreakpointsFireOnceInOrder) {
  Chip chip;
  chip.Boot({0xA6, 0x05, 0xAE, 0x05, 0x9D, 0xA6, 0x05, 0x9D});  // LDA #5; LDX #5; NOP; LDA #5; NOP
  chip.m.BreakA = {true, 5};
  chip.m.BreakX = {true, 5};
  chip.m.BreakSp = {true, 0xFF};
  chip.Step();
  EXPECT_EQ(chip.out.Messages(), (Lines{Bell("Breakpoint on Accumulator encountered."),
                                        Bell("Breakpoint on Stack Pointer encountered.")}));
  EXPECT_FALSE(chip.m.BreakA.armed);
  EXPECT_FALSE(chip.m.BreakSp.armed);
  chip.out.lines.clear();
  EXPECT_EQ(chip.RunUntilHalt(), 1);
  EXPECT_EQ(chip.out.Messages(), Lines{Bell("Breakpoint on X register encountered.")});
  EXPECT_EQ(chip.m.PC, 0x204);
  chip.out.lines.clear();
  EXPECT_EQ(chip.RunUntilHalt(3), 3);  // LDA #5 again: already disarmed
  EXPECT_EQ(chip.out.Messages(), Lines{});
}

TEST(Trace, RingKeepsTheLastPcs) {
  Chip chip;
  chip.Boot({0x9D, 0x9D, 0x20, 0xFC});  // NOP; NOP; BRA $200
  chip.m.Trace.on = true;
  chip.m.Trace.Clear();
  chip.Step(1030);
  const std::uint16_t cycle[3] = {0x200, 0x201, 0x202};
  // Step k (from 0) recorded the PC cycle[k % 3]; the oldest kept is step 6.
  const TraceBuffer& trace = chip.m.Trace;
  EXPECT_EQ(trace.Index(), 1030 % 1024);
  for (int k = 6; k < 1030; ++k) ASSERT_EQ(trace.Word(k % 1024), cycle[k % 3]) << k;
}

TEST(Trace, FullTraceKeepsRegistersAndRecordsHaltedSteps) {
  Chip chip;
  chip.Boot({0xA6, 0x01, 0x4C, 0x20, 0xFD});  // LDA #1; INCA; BRA $202
  chip.m.Trace.on = chip.m.Trace.full = true;
  chip.m.Trace.Clear();
  chip.Step(260);
  const TraceBuffer& trace = chip.m.Trace;
  EXPECT_EQ(trace.Index(), (260 * 4) % 1024);
  // The newest group holds PC, A, X and SP after the last step.
  const std::uint16_t last = (trace.Index() + 1024 - 4) % 1024;
  EXPECT_EQ(trace.Word(last + 1), chip.m.A);
  EXPECT_EQ(trace.Word(last + 2), kCellXX);
  EXPECT_EQ(trace.Word(last + 3), 0xFF);
  Chip halted;
  halted.Boot({0x4C});
  halted.m.Trace.on = true;
  halted.m.Trace.Clear();
  halted.Step();
  EXPECT_EQ(halted.m.Trace.Word(0), 0x200);
}

class KeyAfter : public KeyPoll {
 public:
  int polls = 0;
  int pressAt;
  explicit KeyAfter(int n) : pressAt(n) {}
  bool TakeWaitingKey() override { return ++polls == pressAt; }
};

TEST(OperatorInterrupt, WaitingKeyStopsTheRunAtThePollInterval) {
  Chip chip;
  chip.Boot({0x20, 0xFE});  // BRA $200
  KeyAfter keys(3);
  chip.m.hooks.keys = &keys;
  chip.m.PollInterval = 1;
  EXPECT_EQ(chip.RunUntilHalt(), 3);
  EXPECT_EQ(chip.out.Messages(), Lines{Bell("Operator interrupt.")});
  KeyAfter later(2);
  chip.m.hooks.keys = &later;
  chip.m.PollInterval = 1000;
  chip.m.PollCountdown = 1000;
  chip.out.lines.clear();
  EXPECT_EQ(chip.RunUntilHalt(), 2000);
  EXPECT_EQ(later.polls, 2);
}

TEST(WriteWatch, InstructionCompletesThenTheRunStops) {
  Chip chip;
  chip.Boot({0xA6, 0x42, 0xB7, 0xE3, 0x9D});  // LDA #$42; STA $E3; NOP
  chip.m.Breakpoints.Set(0xE3, 'c', 0);
  EXPECT_EQ(chip.RunUntilHalt(), 2);
  EXPECT_EQ(chip.out.Messages(), Lines{Loc("00E3", "MEMORY write watch encountered.")});
  EXPECT_EQ(PeekCell(chip.m, 0xE3), 0x42);
  EXPECT_EQ(chip.m.PC, 0x204);
  // Suppressed while the line assembler writes.
  chip.m.WriteWatchSuppressed = true;
  chip.out.lines.clear();
  chip.m.HaltRequested = false;
  PokeCell(chip.m, 0xE3, 1);
  EXPECT_TRUE(chip.out.lines.empty());
  chip.m.WriteWatchSuppressed = false;
  PokeCell(chip.m, 0xE3, 2);
  EXPECT_TRUE(chip.m.HaltRequested);  // a command's write halts at once
}

TEST(WriteWatch, TimerUpdateFiresAWatchOnTheCounter) {
  Chip chip;
  chip.Boot({0x9D, 0x9D, 0x9D});
  chip.m.Breakpoints.Set(kTimer, 'c', 0);
  EXPECT_EQ(chip.RunUntilHalt(), 1);
  EXPECT_EQ(chip.out.Messages(), Lines{Loc("0009", "MEMORY write watch encountered.")});
  EXPECT_EQ(chip.m.PC, 0x201);
}

// A free run with the display frozen and listing off takes a leaner path
// through the step; it must stop at the same places with the same state.
TEST(FrozenDisplay, StopsWhereAnUpdatedDisplayStops) {
  struct Outcome {
    Lines messages;
    std::uint16_t pc;
    CellValue a;
    std::uint32_t cycles;
    CellValue timer;
    bool operator==(const Outcome&) const = default;
  };
  Outcome outcomes[2];
  for (int frozen = 0; frozen < 2; ++frozen) {
    Chip chip;
    // CLRA; loop: INCA; STA $E0; CMP #$30; BNE loop; STA $E1; LDA $E2 (XX)
    chip.Boot({0x4F, 0x4C, 0xB7, 0xE0, 0xA1, 0x30, 0x26, 0xF9, 0xB7, 0xE1, 0xB6, 0xE2});
    chip.m.Breakpoints.Set(0x204, 'c', 0);
    chip.m.Breakpoints.Set(0xE1, 'c', 0);
    chip.m.DisplayFrozen = frozen == 1;
    for (int run = 0; run < 3; ++run) chip.RunUntilHalt(10000);
    chip.m.Breakpoints.Remove(0x204);
    for (int run = 0; run < 2; ++run) chip.RunUntilHalt(10000);
    outcomes[frozen] = {chip.out.Messages(), chip.m.PC, chip.m.A, chip.m.CycleCounter, PeekCell(chip.m, kTimer)};
  }
  EXPECT_EQ(outcomes[0].messages, outcomes[1].messages);
  EXPECT_TRUE(outcomes[0] == outcomes[1]);
  EXPECT_EQ(outcomes[1].messages.size(), 3u + 1u + 1u);  // three breakpoints, the watch, the XX read
  EXPECT_EQ(outcomes[1].pc, 0x20A);
}

// Counts cycles down as a script wait does and stops the run at zero.
class Countdown : public WaitClock {
 public:
  Machine* machine = nullptr;
  int left = 0;
  void WaitCountdown(std::uint32_t cycles) override {
    left -= static_cast<int>(cycles);
    if (left <= 0) machine->HaltRequested = true;
  }
};

TEST(WaitCountdown, StopsAfterTheInstructionThatRanItOut) {
  Chip chip;
  chip.Boot({0x3C, 0xE0, 0x3C, 0xE0, 0x3C, 0xE0});  // INC $E0 three times, 5 cycles each
  PokeCell(chip.m, 0xE0, 0);
  Countdown wait;
  wait.machine = &chip.m;
  wait.left = 10;
  chip.m.hooks.wait = &wait;
  EXPECT_EQ(chip.RunUntilHalt(), 2);
  EXPECT_EQ(chip.m.PC, 0x204);
  wait.left = 1000;
  chip.RunUntilHalt(1);  // resuming runs the third INC, not the second again
  EXPECT_EQ(PeekCell(chip.m, 0xE0), 3);
}

class Listing : public InstructionText {
 public:
  std::string FormatInstruction(const Machine&, std::uint16_t address) override {
    return address == 0x200 ? "A6 05    LDA #$05 ; a comment long enough to be cut at the seventy-seventh column" : "";
  }
};

TEST(RegisterLine, FormatAndCut) {
  Chip chip;
  Listing text;
  chip.m.hooks.text = &text;
  chip.Boot({0xA6, 0x05});
  chip.m.X = kCellUU;
  SetCcr(chip.m, 0xFD);
  const std::string line = RegisterLine(chip.m);
  EXPECT_EQ(line.size(), 77u);
  EXPECT_EQ(line.substr(0, 47), "PC=0200 A=XX X=UU SP=FF CCR=11101 IRQ=1 A6 05  ");
  chip.m.ListingOn = true;
  chip.out.lines.clear();
  chip.out.printed.clear();
  DecodeAtPc(chip.m);
  EXPECT_EQ(chip.out.lines, Lines{line});
  EXPECT_EQ(chip.out.printed, Lines{line});  // the printer copy, kept only with echo on
}

}  // namespace
}  // namespace zev
