// The fixed layout after a full redraw: where each frame title, label and
// fixed text stands and which colour slot it is drawn in. Every slot gets
// its own attribute, so a text drawn in the wrong slot shows.
#include "screen_fixture.h"

namespace zev::testing {
namespace {

// text, port, timer, code, eprom, mem, trace, frame, help, highlight, breakpoint
constexpr std::uint8_t kDistinct[kColourSlotCount] = {0x07, 0x0C, 0x02, 0x0B, 0x03, 0x0E,
                                                     0x0D, 0x17, 0x4F, 0x30, 0x1A};

class ScreenLayout : public ScreenFixture {
 public:
  // The colour file must be in the folder before Start, because the session takes its colours
  // while starting up. It is written as raw bytes, one attribute per slot in the order of
  // kDistinct. Tests that use this helper must not call Start themselves.
  void StartWithDistinctColours() {
    folder.WriteFile("colors.05k", std::string(std::begin(kDistinct), std::end(kDistinct)));
    Start();
  }
};

// One expected text: row and column of its first character, counted from 1, and the slot that
// colours its whole length.
struct Placed {
  int row;
  int col;
  const char* text;
  ColourSlot slot;
};

TEST_F(ScreenLayout, FixedTextsStandInTheirPlaceAndColour) {
  const Placed cases[] = {
      {1, 4, "CPU", ColourSlot::kFrame},
      {1, 12, "PORTS", ColourSlot::kFrame},
      {7, 12, "TIMER", ColourSlot::kFrame},
      {7, 2, "CYCLES", ColourSlot::kFrame},
      {1, 26, "~", ColourSlot::kFrame},
      {1, 54, "CODE F2 ", ColourSlot::kFrame},
      {13, 36, "MEMORY F3", ColourSlot::kFrame},
      {19, 37, "DEBUG F1", ColourSlot::kHighlight},
      {2, 2, "Acc  ", ColourSlot::kText},
      {3, 2, "Xreg ", ColourSlot::kText},
      {4, 2, "SP   ", ColourSlot::kText},
      {5, 2, "PC ", ColourSlot::kText},
      {2, 11, "PRTA  ", ColourSlot::kPort},
      {3, 11, "PRTB  ", ColourSlot::kPort},
      {4, 11, "DDRA  ", ColourSlot::kPort},
      {5, 11, "DDRB  ", ColourSlot::kPort},
      {8, 11, "TCSR  ", ColourSlot::kTimer},
      {9, 11, "TIMER ", ColourSlot::kTimer},
      {8, 2, "CY ", ColourSlot::kText},
      {11, 12, "...HINZC ", ColourSlot::kText},
      {12, 12, "111", ColourSlot::kText},
      {12, 2, "ZEV05K", ColourSlot::kText},
      {11, 2, "TRACE off ", ColourSlot::kText},
      {2, 24, "Rst O", ColourSlot::kText},
      {6, 24, "A0 A7", ColourSlot::kText},
      {2, 30, "Osc", ColourSlot::kText},
      {3, 30, "Osc", ColourSlot::kText},
      {4, 30, "Gnd", ColourSlot::kText},
      {3, 22, ">", ColourSlot::kText},
      {9, 22, ">", ColourSlot::kText},
  };
  StartWithDistinctColours();
  for (const Placed& c : cases) {
    // Trailing blanks in a table entry count towards the width, so "CODE F2 " checks eight cells,
    // columns 54 to 61, and the blank must have the slot's attribute as well.
    const auto width = static_cast<int>(std::string(c.text).size());
    EXPECT_EQ(Text(c.row, c.col, width), c.text) << c.text;
    // Each cell is compared by itself, so a text that changes colour halfway fails at the exact
    // column. DEBUG F1 needs 0x30 in all its cells, while the other window titles need the frame's
    // 0x17.
    for (int col = c.col; col < c.col + width; ++col)
      EXPECT_EQ(AttrAt(c.row, col), kDistinct[static_cast<int>(c.slot)]) << c.text << " col " << col;
  }
}

TEST_F(ScreenLayout, FunctionKeyLineKeepsTheBorderColour) {
  StartWithDistinctColours();
  // The text is 76 characters long with its closing blank and fills columns 3 to 78 of the bottom
  // row.
  const std::string line =
      "F1-debug F2-code F3-mem F4-eprom F5-file F6-log F7-trace F9-repeat F10-help ";
  EXPECT_EQ(Text(25, 3, static_cast<int>(line.size())), line);
  EXPECT_EQ(AttrAt(25, 3), kDistinct[static_cast<int>(ColourSlot::kFrame)]);
  EXPECT_EQ(Text(25, 1, 2), "\xC0\xC4");  // the corner and one border cell before it
}

TEST_F(ScreenLayout, MemoryRowsAndCodeLinesUseTheirSlots) {
  StartWithDistinctColours();
  // The two bytes put 0200 into the reset vector at 3FE, and RESET then loads the PC from it, so
  // the code window has a PC line to highlight.
  Type({"MM 3FE 02 00", "RESET"});
  for (int row = 14; row <= 17; ++row) {
    // Columns 2 and 75 lie far apart in the row, so a memory row coloured only in part is noticed.
    EXPECT_EQ(AttrAt(row, 2), kDistinct[static_cast<int>(ColourSlot::kMem)]) << row;
    EXPECT_EQ(AttrAt(row, 75), kDistinct[static_cast<int>(ColourSlot::kMem)]) << row;
  }
  // Row 3 holds the line at the PC and is highlighted; the row below it shows that the highlight
  // ends there.
  EXPECT_EQ(AttrAt(3, kCodeCol), kDistinct[static_cast<int>(ColourSlot::kHighlight)]);
  EXPECT_EQ(AttrAt(4, kCodeCol), kDistinct[static_cast<int>(ColourSlot::kCode)]);
  // The last check is 44 columns right of the code area's first one, so the code colour has to
  // reach that far even where a line's text is shorter.
  EXPECT_EQ(AttrAt(11, kCodeCol + 44), kDistinct[static_cast<int>(ColourSlot::kCode)]);
}

}  // namespace
}  // namespace zev::testing
