/*
 * Checks help from its text form to the screen: parsing into topics, loading from a file, the
 * search for that file, and the window that shows the topics. Parsed help goes into a HelpWindow,
 * whose calls take their keys from a queue filled beforehand. Where a test passes the watching
 * reader instead of the plain keyboard, it keeps a picture of the screen for each key read, so
 * pages can be checked after the window has closed. Topics count from 1, and 0 stands for none.
 */
#include "textui/help_text.h"
#include "textui/help_window.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "tests/support/temp_folder.h"
#include "tests/textui/widget_fixture.h"

namespace tui {
namespace {

using plat::Key;
namespace keys = plat::keys;

TEST(ParseHelpText, ReadsTopicsTitlesAndLines) {
  // Tabs widen to the next multiple of 8, so "F1" is followed by six blanks. A doubled @ gives one
  // @ of text, and "@topics" stays text because the word goes on. Empty lines are kept inside a
  // topic but dropped at its end. UTF-8 box and arrow characters become single bytes of the PC
  // character set, and the last line needs no line end.
  HelpText help = ParseHelpText(
      "ignored before the first topic\n"
      "@topic  Keys \r\n"
      "F1\thelp\r\n"
      "@@topic is text here\n"
      "\n"
      "@topics is no mark\n"
      "\n\n"
      "@topic Box \xe2\x94\x80\n"
      "\xe2\x86\x91 up");
  ASSERT_EQ(help.topics.size(), 2u);
  EXPECT_EQ(help.topics[0].title, "Keys");
  EXPECT_EQ(help.topics[0].lines,
            (std::vector<std::string>{"F1      help", "@topic is text here", "",
                                      "@topics is no mark"}));
  EXPECT_EQ(help.topics[1].title, "Box \xc4");
  EXPECT_EQ(help.topics[1].lines, (std::vector<std::string>{"\x18 up"}));
}

TEST(LoadHelpFile, FailsForAMissingFileOrOneWithoutTopics) {
  kit_test::TempFolder folder("kit_help_test");
  const std::filesystem::path& dir = folder.Path();
  std::string good = (dir / "good.hlp").string();
  std::string empty = (dir / "empty.hlp").string();
  std::ofstream(good) << "@topic One\ntext\n";
  std::ofstream(empty) << "no topics\n";
  HelpLoadResult loaded = LoadHelpFile(good);
  EXPECT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.help.topics.size(), 1u);
  // The file opens and reads well, but help without a topic counts as a failed load.
  EXPECT_FALSE(LoadHelpFile(empty).ok);
  HelpLoadResult missing = LoadHelpFile((dir / "missing.hlp").string());
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("missing.hlp"), std::string::npos);
}

TEST(FindHelpFile, CurrentFolderThenBesideTheProgramThenItsShareFolder) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("kit_find_help_" + std::to_string(getpid()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "prefix/bin");
  fs::create_directories(root / "prefix/share/tarn05k");
  fs::path saved = fs::current_path();
  fs::current_path(root / "work");
  const std::string bin = (root / "prefix/bin").string();

  // Files are added from the last place searched to the first. Those already there stay, so each
  // new result shows that the nearer place wins.
  EXPECT_EQ(FindHelpFile("tarn05k.hlp", bin, "tarn05k"), "");
  std::ofstream(root / "prefix/share/tarn05k/tarn05k.hlp") << "@topic S\n";
  EXPECT_EQ(FindHelpFile("tarn05k.hlp", bin, "tarn05k"),
            (root / "prefix/share/tarn05k/tarn05k.hlp").string());
  std::ofstream(root / "prefix/bin/tarn05k.hlp") << "@topic B\n";
  EXPECT_EQ(FindHelpFile("tarn05k.hlp", bin, "tarn05k"), (root / "prefix/bin/tarn05k.hlp").string());
  std::ofstream(root / "work/tarn05k.hlp") << "@topic W\n";
  // A file in the current folder comes back under its bare name, not as a full path.
  EXPECT_EQ(FindHelpFile("tarn05k.hlp", bin, "tarn05k"), "tarn05k.hlp");
  fs::create_directories(root / "work/x.hlp");  // a folder is no help file
  EXPECT_EQ(FindHelpFile("x.hlp", "", "tarn05k"), "");

  // The checks above are EXPECTs, so a failed one still reaches this line and later tests get
  // their current folder back.
  fs::current_path(saved);
  fs::remove_all(root);
}

class HelpWindowTest : public WidgetTest {
 protected:
  void SetUp() override {
    std::string text = "@topic First\n";
    // Forty lines are more than two pages of 19, so paging has a full step and a shortened one.
    for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\n";
    text += "@topic Second\nshort\n@topic Third\nthird page\n";
    help = ParseHelpText(text);
    FillPattern();
  }
  HelpText help;
};

TEST_F(HelpWindowTest, PickTopicGivesTheTopicNumberOrZero) {
  HelpWindow window(help);
  keyboard.Feed({keys::kRight, keys::kEnter});
  EXPECT_EQ(window.PickTopic(screen, keyboard), 2);
  // The same window object is used again, so Left moves from topic 2 to topic 1.
  keyboard.Feed({keys::kLeft, keys::kEnter});  // the index starts on the last pick
  EXPECT_EQ(window.PickTopic(screen, keyboard), 1);
  keyboard.Feed(keys::kEsc);
  EXPECT_EQ(window.PickTopic(screen, keyboard), 0);
}

TEST_F(HelpWindowTest, ShowTopicScrollsThePageAndRestoresTheScreen) {
  plat::CellGrid before = screen.Cells();
  HelpWindow window(help);
  // Page 15..66 x 2..22: 19 text rows; PgDn moves the first line to 20.
  keyboard.Feed({keys::kPgDn, keys::kPgDn, keys::kUp, keys::kEsc});
  EXPECT_TRUE(window.ShowTopic(screen, watching, 1));
  // Four keys give four pictures, each showing the page before its key acts. The second PgDn would
  // go from 20 to 39, but the last full page starts at 40 - 19 + 1 = 22; Up then gives 21.
  ASSERT_EQ(watching.seen.size(), 4u);
  EXPECT_EQ(SeenText(watching.seen[0], 1 + 2, 16, 8), " line 1 ");
  // The page is 52 columns wide and the title with its blanks 7, so it starts at 15 + 45 / 2 = 37,
  // rounded down.
  EXPECT_EQ(SeenText(watching.seen[0], 2, 37, 7), " First ");  // centred in the border
  EXPECT_EQ(SeenText(watching.seen[1], 3, 17, 7), "line 20");
  EXPECT_EQ(SeenText(watching.seen[2], 3, 17, 7), "line 22");  // the last page ends on 40
  EXPECT_EQ(SeenText(watching.seen[2], 21, 17, 7), "line 40");
  EXPECT_EQ(SeenText(watching.seen[3], 3, 17, 7), "line 21");
  // Arrows on the right border say where more lines are.
  EXPECT_EQ(watching.seen[0][(3 - 1) * 80 + 66 - 1].ch, 0xB3);
  // Cells lie row by row, 80 to a row and counted from 0, so row 21, column 66 is cell 1665. The
  // down arrow stands on the last text row while lines follow.
  EXPECT_EQ(watching.seen[0][(21 - 1) * 80 + 66 - 1].ch, 0x19);
  EXPECT_EQ(watching.seen[3][(3 - 1) * 80 + 66 - 1].ch, 0x18);
  EXPECT_EQ(screen.Cells(), before);
}

TEST_F(HelpWindowTest, AFittedPageShowsEveryLineWhole) {
  struct Case {
    std::size_t longest;
    // The page is four columns wider than its longest line, for two borders and a blank inside
    // each. 20 gives columns 15 to 38; 70 needs 74 columns and so starts at 7; 90 would need 94
    // and gets the whole screen.
    plat::Rect page;
  };
  // From column 15 a line of up to 62 characters fits; a longer one moves
  // the page left; a line wider than the screen is cut at its edge.
  for (const Case& c : {Case{20, {15, 2, 38, 22}}, Case{62, {15, 2, 80, 22}},
                        Case{70, {7, 2, 80, 22}}, Case{90, {1, 2, 80, 22}}}) {
    std::string line(c.longest - 1, 'x');
    // The closing E makes a line that lost its last character fail the comparison.
    line += 'E';
    HelpText wide = ParseHelpText("@topic Short\nok\n@topic Wide\n" + line + "\n");
    HelpWindowOptions options;
    // Width 0 fits the page to the text. The rectangle is already wide before a topic is shown, so
    // the longest line of all topics decides, not that of the first.
    options.pageWidth = 0;
    HelpWindow window(wide, options);
    EXPECT_EQ(window.PageRect(), c.page) << c.longest;
    keyboard.Feed(keys::kEsc);
    EXPECT_TRUE(window.ShowTopic(screen, watching, 2));
    // 76 is the screen's 80 columns less the four for borders and blanks; a longer line is cut and
    // cannot match.
    if (c.longest <= 76) {
      EXPECT_EQ(SeenText(watching.seen.back(), 3, c.page.left + 2, static_cast<int>(c.longest)), line)
          << c.longest;
    }
  }
}

TEST_F(HelpWindowTest, UnknownTopicsShowNothing) {
  plat::CellGrid before = screen.Cells();
  HelpWindow window(help);
  // 0 and 4 lie just outside topics 1 to 3. The call must return without drawing or waiting, as no
  // key is queued for it.
  EXPECT_FALSE(window.ShowTopic(screen, keyboard, 0));
  EXPECT_FALSE(window.ShowTopic(screen, keyboard, 4));
  EXPECT_EQ(screen.Cells(), before);
  EXPECT_EQ(keyboard.ReadsPastEnd(), 0);
}

TEST_F(HelpWindowTest, RunGoesFromTheIndexToAPageAndBack) {
  plat::CellGrid before = screen.Cells();
  HelpWindow window(help);
  // End and Enter open the third topic, the first Esc closes its page and the second leaves the
  // index. No key left over and no read past the end together show that Run stopped exactly at the
  // second Esc.
  keyboard.Feed({keys::kEnd, keys::kEnter, keys::kEsc, keys::kEsc});
  window.Run(screen, keyboard);
  EXPECT_EQ(keyboard.Waiting(), 0u);
  EXPECT_EQ(keyboard.ReadsPastEnd(), 0);
  EXPECT_EQ(screen.Cells(), before);
}

}  // namespace
}  // namespace tui
