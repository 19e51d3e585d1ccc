// Start-up contents, the read and write rules of the memory map, and what a
// reset changes.

#include <gtest/gtest.h>

#include "simcore/execute.h"
#include "simcore/sim_errors.h"
#include "test_chip.h"

namespace zev {
namespace {

using testing::Bell;
using testing::Chip;

// The machine is built without a reset, so these are the values construction alone leaves. The
// inclusive ranges join without a gap from $000 to $3FF, which means a cell that changes kind must
// move the bounds on both sides of it.
TEST(StartupContents, MatchTheMemoryMap) {
  Machine m;
  struct Expect {
    std::uint16_t first, last;
    CellValue value;
  };
  const Expect map[] = {
      {0x000, 0x001, 0},       {0x002, 0x003, kCellUU}, {0x004, 0x005, kCellXX}, {0x006, 0x007, kCellUU},
      {0x008, 0x00A, kCellXX}, {0x00B, 0x00D, kCellUU}, {0x00E, 0x00F, kCellXX}, {0x010, 0x010, 0xFF},
      {0x011, 0x011, 0x03},    {0x012, 0x016, kCellUU}, {0x017, 0x017, 0},       {0x018, 0x018, kCellXX},
      {0x019, 0x0DF, kCellUU}, {0x0E0, 0x0FF, kCellXX}, {0x100, 0x1FF, kCellUU}, {0x200, 0x3EF, kCellXX},
      {0x3F0, 0x3F0, 2},       {0x3F1, 0x3F7, kCellUU}, {0x3F8, 0x3FF, kCellXX},
  };
  for (const Expect& range : map) {
    // ASSERT stops at the first wrong cell, so a shifted range reports one address instead of
    // hundreds.
    for (std::uint32_t a = range.first; a <= range.last; ++a) {
      ASSERT_EQ(PeekCell(m, a), range.value) << std::hex << a;
    }
  }
  // Past the 1 KB map everything reads as unimplemented; the first address beyond it and the top
  // of the 16-bit range stand for the rest.
  EXPECT_EQ(PeekCell(m, 0x400), kCellUU);
  EXPECT_EQ(PeekCell(m, 0xFFFF), kCellUU);
  EXPECT_EQ(m.A, kCellXX);
  EXPECT_EQ(m.X, kCellXX);
  EXPECT_EQ(m.INPUTA, 0);
}

TEST(StartupContents, RegisterLineWithoutProgramShowsUndefinedState) {
  Chip chip;
  ResetChip(chip.m);
  EXPECT_EQ(chip.m.PC, PcUndefined);
  EXPECT_EQ(chip.m.SP, 0xFF);
  EXPECT_EQ(RegisterLine(chip.m), "PC=XXXX A=XX X=XX SP=FF CCR=01000 IRQ=1 ");
  // A reset prints the register line whatever the listing switch says.
  ASSERT_EQ(chip.out.lines.size(), 1u);
  EXPECT_EQ(chip.out.lines[0], RegisterLine(chip.m));
}

// The vector is stored high byte first: $02, $34 gives $0234. $BFFF is still accepted and $C000 is
// not, which pins the upper limit from both sides, and one XX byte in either half is enough to
// leave the PC undefined.
TEST(ResetVector, DecidesThePc) {
  struct Case {
    CellValue high, low;
    std::uint16_t pc;
  };
  const Case cases[] = {
      {0x03, 0x00, 0x0300}, {0x02, 0x34, 0x0234}, {0xC0, 0x00, PcUndefined}, {0xBF, 0xFF, 0xBFFF},
      {kCellXX, 0x00, PcUndefined}, {0x02, kCellXX, PcUndefined},
  };
  for (const Case& c : cases) {
    Machine m;
    PokeCell(m, 0x3FE, c.high);
    PokeCell(m, 0x3FF, c.low);
    ResetChip(m);
    EXPECT_EQ(m.PC, c.pc) << std::hex << c.high << " " << c.low;
  }
}

// Every register and cell checked here is first moved off its reset value or given a recognisable
// one, so the test can tell "kept" from "set again".
TEST(ResetChip, KeepsDataAndSetsRegisters) {
  Chip chip;
  chip.Boot({0x9D});
  chip.m.A = 0x12;
  chip.m.X = 0x34;
  chip.m.C = 1;
  chip.m.I = 0;
  chip.m.SP = 0xE5;
  // This cell lies below the stack pointer set above; the reset moves SP back to $FF but must
  // leave the stack's contents alone.
  PokeCell(chip.m, 0xE3, 0x77);
  PokeCell(chip.m, kDdrA, 0xFF);
  PokeCell(chip.m, kMor, 0x04);
  // Assigned directly, not through SetIrqPin, so no falling edge raises a request in ICSR.
  chip.m.IrqPin = 0;
  chip.m.HaltRequested = true;
  ResetChip(chip.m);
  EXPECT_EQ(chip.m.A, 0x12);
  EXPECT_EQ(chip.m.X, 0x34);
  EXPECT_EQ(chip.m.C, 1);
  EXPECT_EQ(chip.m.I, 1);
  EXPECT_EQ(chip.m.SP, 0xFF);
  EXPECT_EQ(chip.m.IrqPin, 1);
  EXPECT_FALSE(chip.m.HaltRequested);
  EXPECT_EQ(PeekCell(chip.m, 0xE3), 0x77);
  EXPECT_EQ(PeekCell(chip.m, 0x200), 0x9D);
  EXPECT_EQ(PeekCell(chip.m, kMor), 0x04);
  const std::pair<std::uint16_t, CellValue> resetValues[] = {
      {kDdrA, 0}, {kDdrB, 0}, {kTcsr, 3}, {kTimer, 0}, {kIcsr, 0x80}, {kPebsr, 0}, {kPecsr, 1}, {kEpcr, 0},
  };
  for (auto [address, value] : resetValues) EXPECT_EQ(PeekCell(chip.m, address), value) << address;
}

// Shared by the read and the write table; in the write table "readable" holds the expected result
// of CheckWritable.
struct ReadCase {
  std::uint32_t address;
  bool readable;
  const char* message;  // expected output lines joined, empty when readable
};

// Readability depends on content as well as address: $0E0 is RAM, yet it is refused because
// nothing has been written there. Each row needs a fresh chip, since a refusal leaves both the
// halt flag and its output behind.
TEST(CheckReadable, FollowsTheMapAfterStartup) {
  const ReadCase cases[] = {
      {0x000, true, ""},
      {0x002, true, ""},  // holes that read as UU without a stop
      {0x003, true, ""},
      {0x00C, true, ""},
      {0x011, true, ""},
      {0x010, true, ""},
      {0x017, true, ""},
      {0x0E0, false, "At location 00E0 - \aAttempt to use uninitialized (XX) memory."},
      {0x080, false, "At location 0080 - \aAttempt to use unimplemented (UU) memory."},
      {0x006, false, "At location 0006 - \aAttempt to use unimplemented (UU) memory."},
      {0x400, false, "At location 0400 - \aAttempt to use unimplemented (UU) memory."},
      {0x1234, false, "At location 1234 - \aAttempt to use unimplemented (UU) memory."},
  };
  for (const ReadCase& c : cases) {
    Chip chip;
    EXPECT_EQ(CheckReadable(chip.m, c.address), c.readable) << std::hex << c.address;
    EXPECT_EQ(chip.m.HaltRequested, !c.readable);
    std::string joined;
    // Joining the lines compares the whole output at once, however the location and the message
    // are split between them.
    for (const auto& line : chip.out.lines) joined += line;
    EXPECT_EQ(joined, c.message);
  }
}

// Unlike a read, a write is allowed to a cell that is still XX, such as $0E0. The reverse also
// occurs: $002 can be read but not written. MOR and the timer counter have messages of their own,
// without the location prefix.
TEST(CheckWritable, OnlyRamAndWritableRegisters) {
  const ReadCase cases[] = {
      {0x000, true, ""},  {0x001, true, ""},  {0x004, true, ""},  {0x005, true, ""},
      {0x008, true, ""},  {0x00A, true, ""},  {0x00E, true, ""},  {0x00F, true, ""},
      {0x010, true, ""},  {0x011, true, ""},  {0x0E0, true, ""},  {0x0FF, true, ""},
      {0x3F0, true, ""},
      {0x017, false, "\aCan only write to MOR register in Expanded Test Mode."},
      {0x009, false, "\aAttempt to write value to Timer Counter Register."},
      {0x200, false, "At location 0200 - \aAttempt to write to a read-only memory."},
      {0x3FE, false, "At location 03FE - \aAttempt to write to a read-only memory."},
      {0x018, false, "At location 0018 - \aAttempt to write to a read-only memory."},
      {0x002, false, "At location 0002 - \aAttempt to use unimplemented (UU) memory."},
      {0x050, false, "At location 0050 - \aAttempt to use unimplemented (UU) memory."},
      {0x400, false, "At location 0400 - \aAttempt to use unimplemented (UU) memory."},
  };
  for (const ReadCase& c : cases) {
    Chip chip;
    EXPECT_EQ(CheckWritable(chip.m, c.address), c.readable) << std::hex << c.address;
    EXPECT_EQ(chip.m.HaltRequested, !c.readable);
    std::string joined;
    for (const auto& line : chip.out.lines) joined += line;
    EXPECT_EQ(joined, c.message);
  }
}

// PokeCell reaches cells that CheckWritable refuses, such as $200, and does so silently. For a
// hole it stores nothing and reports the attempt, but unlike CheckWritable it does not request a
// halt.
TEST(PokeCell, WritesEpromAndVectorsButNotHoles) {
  Chip chip;
  PokeCell(chip.m, 0x200, 0xA6);
  PokeCell(chip.m, 0x3F8, 0x02);
  EXPECT_EQ(PeekCell(chip.m, 0x200), 0xA6);
  EXPECT_EQ(PeekCell(chip.m, 0x3F8), 0x02);
  EXPECT_TRUE(chip.out.lines.empty());
  for (std::uint32_t address : {0x050u, 0x003u, 0x400u, 0x8000u}) {
    // Cleared for each address so that exactly one message per write is expected.
    chip.out.lines.clear();
    PokeCell(chip.m, address, 0x12);
    EXPECT_EQ(PeekCell(chip.m, address), kCellUU);
    EXPECT_EQ(chip.out.lines, std::vector<std::string>{Bell("Attempt to write to unimplemented (UU) memory. ")});
    EXPECT_FALSE(chip.m.HaltRequested);  // the caller goes on
  }
}

}  // namespace
}  // namespace zev
