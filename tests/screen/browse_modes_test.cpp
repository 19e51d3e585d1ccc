// The browse modes the function keys open: their views, their keys and how
// each gives the screen back.
#include "screen/browse_modes.h"

#include <cstdlib>

#include "screen_fixture.h"

namespace zev::testing {
namespace {

using plat::Key;
using namespace plat::keys;

class BrowseModes : public ScreenFixture {
 public:
  // NOPs from $200 to $2FF (one byte each, so an offset is an address),
  // with the reset vector at $200.
  void StartWithNops() {
    Start();
    Type({"FILL 200 2FF 9D", "MM 3FE 02 00", "RESET"});
  }
  // The view before the last key (the leaving key) was read.
  std::string LastView(int row, int col, int count) const {
    return TextOf(recorder.views.at(recorder.views.size() - 1), row, col, count);
  }
  bool Highlighted(int row, int col) const { return AttrAt(row, col) == Slot(ColourSlot::kHighlight); }

  RecordingKeyboard recorder{display};
};

TEST_F(BrowseModes, CodeBrowseKeysMoveByInstructions) {
  struct {
    std::vector<Key> keys;
    const char* firstRow;
  } cases[] = {
      {{}, "0200"},
      {{kDown, kDown}, "0202"},
      {{kPgDn}, "0209"},
      {{kPgDn, kPgDn, kUp}, "0211"},
      {{kDown, kDown, kDown, kDown, kDown, kPgUp}, "0200"},  // offset 5: back to the PC line
      {{kUp}, "0200"},
      {{kPgDn, kHome}, "0200"},
      {{Key::Char('j'), kEnter}, "0200"},  // plain keys do nothing
  };
  StartWithNops();
  for (const auto& c : cases) {
    recorder.Feed(c.keys);
    CodeBrowse(Windows(), recorder);
    EXPECT_EQ(LastView(2, kCodeCol, 4), c.firstRow) << c.keys.size();
  }
}

TEST_F(BrowseModes, CodeBrowseMarksThePcLineAndBreakpoints) {
  StartWithNops();
  Type({"BR 200", "BR 203"});
  CodeBrowse(Windows(), recorder);
  EXPECT_EQ(LastView(2, kCodeCol + 41, 3), ";PC");  // not ;BR on the PC line
  EXPECT_EQ(LastView(5, kCodeCol + 41, 3), ";BR");
  EXPECT_EQ(LastView(11, kCodeCol, 45), KeyHintLine(false));
  EXPECT_EQ(LastView(11, kCodeCol + 8, 5), "<Fx>,");
  // Leaving gives the window back to the PC view.
  EXPECT_EQ(Text(3, kCodeCol + 41, 3), ";PC");
  EXPECT_EQ(Text(2, kCodeCol, kCodeWidth), std::string(kCodeWidth, ' '));
  EXPECT_TRUE(Highlighted(19, 37));
  EXPECT_EQ(AttrAt(1, 54), Slot(ColourSlot::kText));
}

TEST_F(BrowseModes, CodeBrowseStopsAtTheLastOffset) {
  StartWithNops();
  // 112 PgDn reach offset 1008, where PgDn stops; 15 Down reach 1023.
  std::vector<Key> keys(113, kPgDn);
  keys.insert(keys.end(), 16, kDown);
  recorder.Feed(keys);
  CodeBrowse(Windows(), recorder);
  const auto& views = recorder.views;
  ASSERT_EQ(views.size(), keys.size() + 1);
  EXPECT_NE(TextOf(views[111], 2, kCodeCol, 4), TextOf(views[112], 2, kCodeCol, 4));
  EXPECT_EQ(TextOf(views[112], 2, kCodeCol, 4), TextOf(views[113], 2, kCodeCol, 4));
  EXPECT_NE(TextOf(views[127], 2, kCodeCol, 4), TextOf(views[128], 2, kCodeCol, 4));
  EXPECT_EQ(TextOf(views[128], 2, kCodeCol, 4), TextOf(views[129], 2, kCodeCol, 4));
}

TEST_F(BrowseModes, CodeAndTraceBrowseNeedADefinedPc) {
  Start();
  CodeBrowse(Windows(), recorder);
  TraceBrowse(Windows(), recorder);
  EXPECT_TRUE(recorder.views.empty());
}

TEST_F(BrowseModes, LeavingKeysOpenTheNextMode) {
  struct {
    void (*mode)(DebuggerScreen&, plat::Keyboard&);
    Key key;
    bool pushed;
  } cases[] = {
      {CodeBrowse, F(3), true},   {CodeBrowse, F(4), true},   {CodeBrowse, F(1), false},
      {MemoryBrowse, F(2), true}, {MemoryBrowse, F(4), true}, {MemoryBrowse, F(1), false},
      {TraceBrowse, F(3), true},  {TraceBrowse, F(4), true},  {TraceBrowse, kEsc, false},
  };
  StartWithNops();
  for (const auto& c : cases) {
    recorder.pushed.clear();
    recorder.Feed({c.key});
    c.mode(Windows(), recorder);
    EXPECT_EQ(recorder.pushed.size(), c.pushed ? 1U : 0U) << plat::KeyName(c.key);
    if (c.pushed) recorder.ReadKey();  // take the pushed key back out
  }
}

TEST_F(BrowseModes, MemoryBrowseKeysMoveTheWindow) {
  struct {
    std::vector<Key> keys;
    const char* first;
    const char* last;
  } cases[] = {
      {{kHome}, "0000", "0030"},
      {{kHome, kPgUp}, "03C0", "03F0"},
      {{kEnd}, "03C0", "03F0"},
      {{kEnd, kDown}, "03D0", "0000"},
      {{kHome, kUp}, "03F0", "0020"},
      {{kHome, kPgDn, kPgDn}, "0080", "00B0"},
  };
  Start();
  for (const auto& c : cases) {
    recorder.Feed(c.keys);
    MemoryBrowse(Windows(), recorder);
    EXPECT_EQ(Text(14, 4, 4), c.first);
    EXPECT_EQ(Text(17, 4, 4), c.last);
  }
  EXPECT_TRUE(Highlighted(19, 37));
  EXPECT_EQ(AttrAt(13, 36), Slot(ColourSlot::kText));
}

TEST_F(BrowseModes, MemoryBrowseHighlightsItsTitle) {
  Start();
  MemoryBrowse(Windows(), recorder);
  const plat::CellGrid& view = recorder.views.front();
  EXPECT_EQ(view[12 * 80 + 35].attr, Slot(ColourSlot::kHighlight));
  EXPECT_EQ(view[18 * 80 + 36].attr, Slot(ColourSlot::kText));
}

TEST_F(BrowseModes, NormalTraceShowsTheNewestEntryLast) {
  StartWithNops();
  Type({"TRACE", "ST 3"});
  recorder.Feed({kUp});
  TraceBrowse(Windows(), recorder);
  // First view: entries next-9 .. next-1; three steps recorded PCs 200-202.
  const plat::CellGrid& first = recorder.views.front();
  EXPECT_EQ(TextOf(first, 1, 54, 8), "TRACE F7");
  EXPECT_EQ(TextOf(first, 2, kCodeCol, 20), "            NO TRACE");
  EXPECT_EQ(TextOf(first, 10, kCodeCol, 4), "0202");
  EXPECT_EQ(first[9 * 80 + kCodeCol - 1].attr, Slot(ColourSlot::kHighlight));
  EXPECT_EQ(first[8 * 80 + kCodeCol - 1].attr, Slot(ColourSlot::kTrace));
  EXPECT_EQ(TextOf(first, 10, 75, 5), ";0002");
  EXPECT_EQ(TextOf(first, 2, 75, 5), ";03FA");
  // Up moves one entry back.
  EXPECT_EQ(LastView(10, kCodeCol, 4), "0201");
  EXPECT_EQ(Text(1, 54, 8), "CODE F2 ");
}

TEST_F(BrowseModes, FullTraceShowsRegistersAndIgnoresEsc) {
  StartWithNops();
  Type({"TRACEFULL", "A 12", "X 34", "ST 2"});
  recorder.Feed({kEsc, kUp});
  TraceBrowse(Windows(), recorder);
  const plat::CellGrid& first = recorder.views.front();
  EXPECT_EQ(TextOf(first, 2, kCodeCol, 45), "  PC        A X SP  OPCODE               TR# ");
  EXPECT_EQ(TextOf(first, 10, kCodeCol, 4), "0201");
  EXPECT_EQ(TextOf(first, 10, kCodeCol + 12, 6), "1234FF");
  EXPECT_EQ(first[9 * 80 + kCodeCol - 1].attr, Slot(ColourSlot::kHighlight));
  // Esc was ignored; Up moved one entry (four words) back: the newest
  // entry is on the last row of the first view.
  ASSERT_EQ(recorder.views.size(), 3U);
  EXPECT_EQ(LastView(10, kCodeCol, 4), "0200");
}

TEST_F(BrowseModes, EpromEditorEditsThePersonalityBits) {
  Start();
  Machine& machine = session.GetMachine();
  machine.PersonalityImage.fill(0);
  machine.PersonalityImage[9] = 0x81;
  recorder.Feed({kSpace, kDown, kRight, kSpace, kEnd, Key::Char('1'), kHome, Key::Char('0'), kEsc});
  PersonalityEditor(Windows(), recorder);
  EXPECT_EQ(machine.PersonalityImage[0], 0x00);   // toggled on, then "0" at Home
  EXPECT_EQ(machine.PersonalityImage[9], 0x00);   // toggled off: bits 7 and 0 cleared
  EXPECT_EQ(machine.PersonalityImage[63], 0x80);
  const plat::CellGrid& first = recorder.views.front();
  EXPECT_NE(TextOf(first, 10, 20, 33).find(" Personality EPROM "), std::string::npos);
  EXPECT_EQ(TextOf(first, 11, 22, 27), "    00 08 10 18 20 28 30 38");
  EXPECT_EQ(TextOf(first, 13, 30, 1), "1");  // bit 9: column 1, row 1
  EXPECT_EQ(TextOf(first, 20, 31, 12), "Location: 00");
  // After End the location reads 3F.
  EXPECT_EQ(TextOf(recorder.views.at(5), 20, 41, 2), "3F");
  // The window gave back what it covered.
  EXPECT_EQ(Text(14, 4, 4), "00E0");
}

TEST_F(BrowseModes, TraceBrowseKeysMoveTheViewRoundTheBuffer) {
  struct {
    bool full;
    std::vector<Key> keys;
    const char* firstNumber;  // the number after ";" on the first entry row
  } cases[] = {
      // Normal: three entries recorded, the view starts at next - 9.
      {false, {}, ";03FA"},
      {false, {kDown}, ";03FB"},
      {false, {kUp}, ";03F9"},
      {false, {kPgDn}, ";0003"},
      {false, {kPgUp}, ";03F1"},
      {false, {kPgDn, kDown, kHome}, ";03FA"},
      // Full: two entries of four words; the number counts entries.
      {true, {}, ";00FA"},
      {true, {kDown}, ";00FB"},
      {true, {kPgDn}, ";0003"},
      {true, {kPgUp, kHome}, ";00FA"},
  };
  for (const auto& c : cases) {
    ScreenRig rig;
    rig.Start();
    rig.Type({"FILL 200 2FF 9D", "MM 3FE 02 00", "RESET", c.full ? "TRACEFULL" : "TRACE",
              c.full ? "ST 2" : "ST 3"});
    RecordingKeyboard keys{rig.display};
    keys.Feed(c.keys);
    TraceBrowse(rig.Windows(), keys);
    const int firstRow = c.full ? 3 : 2;
    EXPECT_EQ(TextOf(keys.views.back(), firstRow, 75, 5), c.firstNumber)
        << (c.full ? "full " : "normal ") << c.keys.size();
  }
}

TEST_F(BrowseModes, BrowseOverTheLargeSourceWindowShowsNoSourceText) {
  folder.WriteFile("prog.asm",
                   "         ORG    $200\nSTART    NOP\n         BRA    START\n"
                   "         ORG    $3FE\n         DW     START\n");
  const std::string command = "cd '" + folder.path().string() + "' && '" KIT_BINARY_DIR
                              "/bin/tarn05k' --assemble prog.asm >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  Start({(folder.path() / "prog").string()});
  Keys({Alt('Z')});
  ASSERT_TRUE(session.Source().CoversChip());
  ASSERT_NE(Text(3, 21, 14).find("START"), std::string::npos);
  for (auto mode : {CodeBrowse, TraceBrowse}) {
    RecordingKeyboard keys{display};
    mode(Windows(), keys);
    for (int row = 2; row <= 11; ++row)
      EXPECT_EQ(TextOf(keys.views.front(), row, 21, 14), std::string(14, ' ')) << row;
    // Left, the large window is whole again.
    EXPECT_NE(Text(3, 21, 14).find("START"), std::string::npos);
  }
}

TEST_F(BrowseModes, EpromEditorLeavesThePecsrShowingTheEditedBit) {
  Start();
  Machine& machine = session.GetMachine();
  machine.PersonalityImage.fill(0);
  Type({"PEBSR 5"});
  ASSERT_EQ(machine.memory.cells[kPecsr] & 0x80, 0);
  recorder.Feed({kDown, kDown, kDown, kDown, kDown, Key::Char('1'), kEsc});
  PersonalityEditor(Windows(), recorder);
  EXPECT_EQ(machine.PersonalityImage[5], 0x80);
  EXPECT_EQ(machine.memory.cells[kPecsr] & 0x80, 0x80);
  EXPECT_EQ(machine.memory.cells[kPebsr], 0x05);
}

}  // namespace
}  // namespace zev::testing
