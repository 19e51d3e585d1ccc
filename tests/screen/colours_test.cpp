// The colour slots: colors.05k, BW, and the COLORS dialog's input rules.
#include "screen/colours_dialog.h"
#include "screen_fixture.h"

namespace zev::testing {
namespace {

using plat::Key;
using namespace plat::keys;

class Colours : public ScreenFixture {
 public:
  std::string ColourFile(std::initializer_list<int> bytes) {
    std::string text;
    for (int b : bytes) text += static_cast<char>(b);
    return text;
  }
  // COLORS with these entries, one per prompt; a dry keyboard then answers
  // Esc, which ends the prompts.
  void Colors(const std::vector<std::string>& entries) {
    keyboard.FeedText("COLORS");
    keyboard.Feed(kEnter);
    for (const std::string& entry : entries) {
      keyboard.FeedText(entry);
      keyboard.Feed(kEnter);
    }
    Keys({});
  }
};

TEST_F(Colours, ColourFileOfElevenBytesSetsEverySlot) {
  folder.WriteFile("colors.05k",
                   ColourFile({0x07, 0x0C, 0x02, 0x0B, 0x03, 0x0E, 0x0D, 0x17, 0x4F, 0x30, 0x1B}));
  Start();
  EXPECT_EQ(Slot(ColourSlot::kText), 0x07);
  EXPECT_EQ(AttrAt(1, 1), 0x17);           // frames
  EXPECT_EQ(AttrAt(2, 2), 0x07);           // CPU labels
  EXPECT_EQ(AttrAt(2, 11), 0x0C);          // PORTS labels
  EXPECT_EQ(AttrAt(19, 37), 0x30);         // DEBUG title highlighted
  EXPECT_EQ(AttrAt(14, 10 + 3 * 2), 0x0E); // memory
  EXPECT_FALSE(DebugShows("Error in reading color file."));
}

TEST_F(Colours, ColourFileOfAnotherSizeGivesTheDefaults) {
  for (int size : {0, 10, 12}) {
    ScreenRig f;
    f.folder.WriteFile("colors.05k", std::string(static_cast<std::size_t>(size), '\x07'));
    f.Start();
    EXPECT_TRUE(f.DebugShows("Error in reading color file.")) << size;
    EXPECT_EQ(f.Slot(ColourSlot::kText), 0x1F) << size;
    EXPECT_EQ(f.Slot(ColourSlot::kHelp), 0x4F) << size;
    EXPECT_EQ(f.AttrAt(1, 1), 0x1F) << size;
  }
}

TEST_F(Colours, BwArgumentOverridesTheColourFile) {
  folder.WriteFile("colors.05k", std::string(11, '\x1C'));
  Start({"bw"});
  EXPECT_EQ(Slot(ColourSlot::kText), 0x0F);
  EXPECT_EQ(Slot(ColourSlot::kHelp), 0x0F);
  EXPECT_EQ(Slot(ColourSlot::kHighlight), 0x70);
  EXPECT_EQ(AttrAt(2, 11), 0x0F);
  EXPECT_TRUE(display.Monochrome());
}

TEST_F(Colours, BwCommandRedrawsInMonochrome) {
  Start();
  Type({"A 5", "BW"});
  EXPECT_EQ(AttrAt(2, 7), 0x0F);
  EXPECT_EQ(AttrAt(14, 10), 0x0F);
  EXPECT_EQ(AttrAt(19, 37), 0x70);
  EXPECT_EQ(Text(2, 7, 2), "05");  // fields are drawn again
  EXPECT_TRUE(DebugShows(">A 5"));  // the DEBUG window keeps its lines
  EXPECT_EQ(AttrAt(20, 2), 0x0F);   // in the new text colour
}

TEST_F(Colours, ALinkedColourFileIsSavedThroughTheLink) {
  std::filesystem::create_directory(folder.path() / "shared");
  folder.WriteFile("shared/colors.05k", std::string(11, '\x1F'));
  std::filesystem::create_symlink("shared/colors.05k", folder.path() / "colors.05k");
  Start();
  Colors({"7"});
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(folder.path() / "colors.05k")));
  EXPECT_EQ(folder.ReadFile("shared/colors.05k")[0], '\x07');
}

TEST_F(Colours, DialogEntriesAreHexadecimalWithoutBlink) {
  const struct {
    const char* typed;
    std::uint8_t text;
  } cases[] = {
      {"1E", 0x1E}, {"$1E", 0x1E}, {"31", 0x31}, {"9F", 0x1F}, {"", 0x1F},
      {"XY", 0x1F}, {"$", 0x1F},   {"1234", 0x34},
  };
  for (const auto& c : cases) {
    ScreenRig f;
    f.Start();
    f.keyboard.FeedText("COLORS");
    f.keyboard.Feed(kEnter);
    f.keyboard.FeedText(c.typed);
    f.keyboard.Feed(kEnter);
    f.Keys({});
    EXPECT_EQ(f.Slot(ColourSlot::kText), c.text) << c.typed;
    EXPECT_EQ(f.Slot(ColourSlot::kPort), 0x1C) << c.typed;  // Esc at the second prompt
  }
}

TEST_F(Colours, EscKeepsEarlierChangesAndAllElevenBytesAreSaved) {
  Start();
  Colors({"7", "47"});
  EXPECT_EQ(Slot(ColourSlot::kText), 0x07);
  EXPECT_EQ(Slot(ColourSlot::kPort), 0x47);
  EXPECT_EQ(Slot(ColourSlot::kTimer), 0x12);
  const std::string saved = folder.ReadFile("colors.05k");
  ASSERT_EQ(saved.size(), 11U);
  EXPECT_EQ(saved[0], '\x07');
  EXPECT_EQ(saved[1], '\x47');
  EXPECT_EQ(saved[2], '\x12');
  EXPECT_EQ(saved[8], '\x4F');
  // The screen is drawn again in the new colours.
  EXPECT_EQ(AttrAt(2, 2), 0x07);
  EXPECT_EQ(AttrAt(2, 11), 0x47);
}

TEST_F(Colours, DialogShowsPaletteLabelsAndPrompt) {
  Start();
  RecordingKeyboard recorder{display};
  recorder.dry = kEsc;
  recorder.FeedText("1E");
  recorder.Feed({kEnter});
  ColourSet colours = DefaultColours();
  const plat::CellGrid before = screen.Cells();
  RunColoursDialog(screen, recorder, colours);
  EXPECT_EQ(colours[0], 0x1E);
  ASSERT_GE(recorder.views.size(), 4U);
  const plat::CellGrid& first = recorder.views.front();
  EXPECT_NE(TextOf(first, 5, 5, 71).find(" COLORS "), std::string::npos);
  EXPECT_EQ(TextOf(first, 18, 7, 20), "Normal text color : ");
  EXPECT_EQ(TextOf(first, 20, 7, 43), "Enter number that represents desired color.");
  // Palette: attribute v at window row v/16 + 2, column 3 (v%16) + 2.
  const auto cell = [&](int row, int col) { return first[static_cast<std::size_t>((row - 1) * 80 + col - 1)]; };
  EXPECT_EQ(TextOf(first, 7, 7, 3), "00 ");
  EXPECT_EQ(cell(7 + 7, 6 + 3 * 15 + 1).attr, 0x7F);
  EXPECT_EQ(TextOf(first, 14, 52, 2), "7F");
  // Labels in their own colours.
  EXPECT_EQ(TextOf(first, 7, 59, 12), "Text color  ");
  EXPECT_EQ(cell(8, 59).attr, 0x1C);
  // The second prompt comes after the first entry; the label shows the new colour.
  const plat::CellGrid& second = recorder.views.at(3);
  EXPECT_EQ(TextOf(second, 18, 7, 22), "Port location color : ");
  EXPECT_EQ(second[static_cast<std::size_t>(6 * 80 + 58)].attr, 0x1E);
  // Closing gives back what the dialog covered.
  EXPECT_EQ(screen.Cells(), before);
}

TEST_F(Colours, MonochromeStartSavesMonochromeColours) {
  folder.WriteFile("colors.05k", std::string(11, '\x1C'));
  Start({"BW"});
  Colors({});
  EXPECT_EQ(folder.ReadFile("colors.05k"), std::string(10, '\x0F').insert(9, 1, '\x70'));
}

// After COLORS (or BW) every field shows the machine again: the trace mark
// as it is, and the DEBUG window's lines in the new text colour.
TEST_F(Colours, RedrawKeepsTheTraceMarkAndTheDebugLines) {
  for (const char* trace : {"TRACE", "TRACEFULL"}) {
    for (bool bw : {false, true}) {
      SCOPED_TRACE(std::string(trace) + (bw ? " BW" : " COLORS"));
      ScreenRig rig;
      rig.Start();
      rig.Type({trace, "EVAL 12 + 1"});
      const std::string mark = rig.Text(11, 2, 10);
      if (bw) {
        rig.Type({"BW"});
      } else {
        rig.keyboard.FeedText("COLORS");
        rig.keyboard.Feed(kEnter);
        rig.Keys({});
      }
      EXPECT_EQ(rig.Text(11, 2, 10), mark);
      EXPECT_TRUE(rig.DebugShows("0013H 19T 000023O 0000000000010011Q"));
      EXPECT_EQ(rig.AttrAt(20, 2), rig.Slot(ColourSlot::kText));
      rig.Type({"TRACE"});
      EXPECT_TRUE(rig.DebugShows("Trace is off"));  // it was still on
    }
  }
}

}  // namespace
}  // namespace zev::testing
