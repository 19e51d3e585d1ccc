// The MEMORY window: MD, stores by commands and instructions, the wrap from
// $3FF to $000 and the character column.
#include "commands/memory_rows.h"
#include "screen_fixture.h"

namespace zev::testing {
namespace {

class MemoryWindow : public ScreenFixture {};

// Row r of the window (0..3): address, sixteen bytes, sixteen characters.
std::string Address(const ScreenFixture& f, int r) { return f.screen.TextAt(14 + r, 4, 4); }
// Each byte takes three columns, two digits and a blank, so byte 15 starts at column 55. The
// character for byte i is at column 59 + i.
std::string Byte(const ScreenFixture& f, int r, int i) { return f.screen.TextAt(14 + r, 10 + 3 * i, 2); }
std::string Char(const ScreenFixture& f, int r, int i) { return f.screen.TextAt(14 + r, 59 + i, 1); }

TEST_F(MemoryWindow, StartsAtRamAndMdMovesItToA16ByteBoundary) {
  Start();
  EXPECT_EQ(Address(*this, 0), "00E0");
  EXPECT_EQ(Address(*this, 3), "0110");
  // The low four bits are dropped: $205 gives $200. Below, $7F8 modulo $400 is $3F8, which gives
  // $3F0.
  Type({"MD 205"});
  EXPECT_EQ(Address(*this, 0), "0200");
  EXPECT_EQ(Address(*this, 1), "0210");
  Type({"MD 7F8"});  // modulo 1024
  EXPECT_EQ(Address(*this, 0), "03F0");
}

TEST_F(MemoryWindow, WrapsFromTheTopOfMemoryToZero) {
  Start();
  Type({"MD 3F0"});
  EXPECT_EQ(Address(*this, 0), "03F0");
  EXPECT_EQ(Address(*this, 1), "0000");
  EXPECT_EQ(Address(*this, 3), "0020");
  Type({"MM E0 11", "MD 3F0"});
  // $02F is the last cell of the window.
  Type({"MM 1F 00", "DDRA 2F"});
  // DDRA is address $004. With the window at $3F0, row 1 starts at $000, so it is byte 4 of that
  // row.
  EXPECT_EQ(Byte(*this, 1, 4), "2F");
}

TEST_F(MemoryWindow, StoresShowInTheirCellOnlyWhenVisible) {
  Start();
  Type({"MD 3C0"});
  // All four rows are joined in full, so a store drawn in a wrong cell would show as a difference.
  const std::string before = screen.TextAt(14, 1, 80) + screen.TextAt(15, 1, 80) +
                             screen.TextAt(16, 1, 80) + screen.TextAt(17, 1, 80);
  Type({"PORTB 1"});  // $001 is outside $3C0-$3FF
  const std::string after = screen.TextAt(14, 1, 80) + screen.TextAt(15, 1, 80) +
                            screen.TextAt(16, 1, 80) + screen.TextAt(17, 1, 80);
  EXPECT_EQ(before, after);

  Type({"MD E0", "MM FF 41"});
  // $0FF is $E0 + $1F: row 1, byte 15, the last cell of that row.
  EXPECT_EQ(Byte(*this, 1, 15), "41");
  EXPECT_EQ(Char(*this, 1, 15), "A");
}

TEST_F(MemoryWindow, InstructionStoreUpdatesTheCell) {
  Start();
  // LDA #$5A; STA $E3 at $200.
  Type({"MM 200 A6 5A B7 E3", "PC 200", "ST 2"});
  // $E3 is byte 3 of the first row, which starts at $0E0.
  EXPECT_EQ(Byte(*this, 0, 3), "5A");
  EXPECT_EQ(Char(*this, 0, 3), "Z");
}

TEST_F(MemoryWindow, CharacterColumnShowsOnlyPrintableBytes) {
  const struct {
    const char* value;
    // Printable means $21 to $7E, so a blank shows as a dot. $C1 must not lose its top bit and
    // turn into "A" ($41).
    const char* shown;
  } cases[] = {{"20", "."}, {"21", "!"}, {"7E", "~"}, {"7F", "."}, {"0", "."}, {"C1", "."}};
  Start();
  for (const auto& c : cases) {
    Type({std::string("MM E0 ") + c.value});
    EXPECT_EQ(Char(*this, 0, 0), c.shown) << c.value;
  }
  // The loop stored only to $0E0, so the cell next to it has never been written.
  EXPECT_EQ(Byte(*this, 0, 1), "XX");  // uninitialised RAM
  EXPECT_EQ(Byte(*this, 2, 0), "UU");  // $100 is unimplemented
}

TEST_F(MemoryWindow, PortAndTimerCellsHaveTheirColours) {
  Start();
  Type({"MD 0"});
  EXPECT_EQ(AttrAt(14, 10 + 3 * 0), Slot(ColourSlot::kPort));
  EXPECT_EQ(AttrAt(14, 10 + 3 * 5), Slot(ColourSlot::kPort));
  EXPECT_EQ(AttrAt(14, 10 + 3 * 8), Slot(ColourSlot::kTimer));
  // The character column takes the colour of its address as well: this is $009, another timer
  // cell.
  EXPECT_EQ(AttrAt(14, 59 + 9), Slot(ColourSlot::kTimer));
  EXPECT_EQ(AttrAt(14, 10 + 3 * 2), Slot(ColourSlot::kMem));
}

TEST_F(MemoryWindow, PortCellsShowTheReadValue) {
  Start();
  // With DDRA 0 all the bits are inputs, so the cell shows the pins, $3C, and not the latch value
  // 5.
  Type({"MD 0", "DDRA 0", "INPUTA 3C", "PORTA 5"});
  EXPECT_EQ(Byte(*this, 0, 0), "3C");
}

TEST_F(MemoryWindow, UnusedCellsAfterThePortsShowTheirOwnState) {
  Start();
  Type({"MD 0", "DDRA FF", "PORTA 5A", "DDRB 3", "PORTB 1"});
  EXPECT_EQ(Byte(*this, 0, 0), "5A");
  EXPECT_EQ(Byte(*this, 0, 1), "01");
  // $002 and $003 follow the two ports but are no ports, so the values just written must not spill
  // into them.
  EXPECT_EQ(Byte(*this, 0, 2), "UU");
  EXPECT_EQ(Byte(*this, 0, 3), "UU");
  EXPECT_EQ(Text(14, 59 + 2, 2), "..");
}

// Headless, MD prints the rows; they must read as the window does.
TEST_F(MemoryWindow, TheRowTextIsWhatTheWindowShows) {
  Start();
  // This mixes the hard cases: a wrap to $000, the printable $41 and $7E beside a $20 shown as a
  // dot, and a port whose high half comes from the latch and low half from the inputs.
  Type({"MD 3F0", "MM 3F0 41 7E 20", "PORTA 5A", "DDRA F0"});
  for (int r = 0; r < kMemoryRows; ++r) {
    SCOPED_TRACE(r);
    const std::string text = MemoryRowText(session.Context().machine, r);
    // The text's own length sets how many columns are compared, starting at the address in column
    // 4.
    EXPECT_EQ(screen.TextAt(14 + r, 4, static_cast<int>(text.size())), text);
  }
}

}  // namespace
}  // namespace zev::testing
