// The F5 file view on the memory display: paging limits, the column, the
// questions, and the position kept while the view is hidden.
#include "screen/file_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_backend.h"
#include "screen_fixture.h"

namespace zev::testing {
namespace {

namespace keys = plat::keys;
using plat::Key;

// An attribute unlike the window's own $0F and the border's $04, so a test can tell that the
// attribute passed to Run reached the hint row.
constexpr std::uint8_t kHighlight = 0x70;

// Every line, the last one too, gets the terminator, and the view counts the empty line after it:
// Lines(25) gives a Total of 26.
std::string Lines(int count, const std::string& end = "\n") {
  std::string text;
  for (int n = 1; n <= count; ++n) text += "line " + std::to_string(n) + end;
  return text;
}

class FileViewTest : public ::testing::Test {
 protected:
  // Opens the view on `name` (typed at the question), then the keys; the
  // view ends with F1 when the keys run out.
  void Open(const std::string& name, std::vector<Key> after = {}) {
    // The name is only typed text in the key queue. If the view already holds a file it asks no
    // question and takes these characters as view keys, so call Again instead once a file is
    // loaded.
    keyboard.FeedText(name);
    keyboard.Feed({keys::kEnter});
    Again(std::move(after));
  }
  void Again(std::vector<Key> after) {
    keyboard.Feed(std::move(after));
    view.Run(screen, keyboard, kHighlight);
  }
  // Window row 1-11 as the view showed it when it read its last key,
  // trailing blanks removed.
  std::string Row(int row) const {
    // The view's border is on screen row 13, so window row 1 is screen row 14 and row 11, the key
    // hints, is screen row 24.
    std::string text = TextOf(keyboard.views.back(), row + 13, 2, 78);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  ScreenTempFolder folder;
  plat::MemoryDisplay display;
  plat::Screen screen{display};
  RecordingKeyboard keyboard{display};
  // Members are built in the order they are declared: view takes folder.path(), and screen and
  // keyboard take display, so those must stay above them.
  FileView view{folder.path()};
};

TEST_F(FileViewTest, TwentyFiveLinesPageAndEnd) {
  folder.WriteFile("list.lst", Lines(25));
  struct Case {
    std::vector<Key> keys;
    int top;
  };
  const std::vector<Case> cases{
      {{}, 1},
      {{keys::kPgDn}, 11},
      {{keys::kPgDn, keys::kPgDn}, 16},
      {{keys::kPgDn, keys::kPgDn, keys::kPgDn}, 16},
      {{keys::kEnd}, 16},
      {{keys::kEnd, keys::kDown}, 16},
      {{keys::kEnd, keys::kPgUp}, 6},
      {{keys::kEnd, keys::kPgUp, keys::kPgUp}, 1},
      {{keys::kDown, keys::kDown, keys::kUp}, 2},
      {{keys::kUp}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.top));
    // Each case needs its own view, because a view keeps its file and position after Run and would
    // ask for no name the second time.
    FileView fresh{folder.path()};
    keyboard.FeedText("list.lst");
    keyboard.Feed({keys::kEnter});
    keyboard.Feed(c.keys);
    fresh.Run(screen, keyboard, kHighlight);
    EXPECT_EQ(fresh.Total(), 26);
    EXPECT_EQ(fresh.Top(), c.top);
    EXPECT_EQ(Row(1), "line " + std::to_string(c.top));
    EXPECT_EQ(Row(10), "line " + std::to_string(c.top + 9));
  }
}

TEST_F(FileViewTest, ShortFileDoesNotMoveAndShowsEmptyRows) {
  folder.WriteFile("three.txt", "a\r\nb\r\nc\r\n");
  Open("three.txt", {keys::kDown, keys::kPgDn, keys::kEnd});
  // Three lines plus the empty one after the last CR LF. That is fewer than ten rows, so the top
  // stays at 1 whichever key is pressed, and the CR must not show up in the row text.
  EXPECT_EQ(view.Total(), 4);
  EXPECT_EQ(view.Top(), 1);
  EXPECT_EQ(Row(1), "a");
  EXPECT_EQ(Row(3), "c");
  for (int row = 4; row <= 10; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(Row(11), std::string(21, ' ') + "<ESC>,\x18\x19\x1A\x1B,home,end,pgdn,pgup,N(ew)");
  // The cell array counts from zero: this is screen row 24, column 31, which lies inside the hint
  // text that starts at column 23.
  EXPECT_EQ(keyboard.views.back()[23 * 80 + 30].attr, kHighlight);
  // The border in $04, its header in the window's $0F.
  const std::string top = TextOf(keyboard.views.back(), 13, 1, 80);
  const std::size_t header = top.find("view - F5");
  ASSERT_NE(header, std::string::npos) << top;
  EXPECT_EQ(keyboard.views.back()[12 * 80].attr, 0x04);
  EXPECT_EQ(keyboard.views.back()[12 * 80 + header].attr, 0x0F);
}

TEST_F(FileViewTest, ColumnStopsAt150AndHomeEndResetIt) {
  folder.WriteFile("wide.txt", std::string(160, '-') + "|right edge\n");
  std::vector<Key> right(200, keys::kRight);
  // 200 presses run well past the limit. At column 150 the row starts with dashes 150 to 160,
  // eleven of them, and then the text that follows.
  Open("wide.txt", right);
  EXPECT_EQ(view.LeftColumn(), 150);
  EXPECT_EQ(Row(1), "-----------|right edge");
  Again({keys::kLeft, keys::kHome});
  EXPECT_EQ(view.LeftColumn(), 1);
  // End resets the column too. The file counts only two lines, so its top stays at 1.
  Again({keys::kRight, keys::kRight, keys::kEnd});
  EXPECT_EQ(view.LeftColumn(), 1);
  EXPECT_EQ(view.Top(), 1);
}

TEST_F(FileViewTest, KeepsFileAndPositionWhenReopened) {
  folder.WriteFile("keep.lst", Lines(40));
  Open("keep.lst", {keys::kPgDn, keys::kDown, keys::kRight});
  EXPECT_EQ(view.Top(), 12);
  // F5 again: no question, the same place and column on the first view.
  const std::size_t viewsBefore = keyboard.views.size();
  // The keyboard stores one picture per key read, so the picture at viewsBefore is the first of
  // this second run, taken before Down has acted. It starts with "ine 12" because column 2 hides
  // the first letter.
  Again({keys::kDown});
  EXPECT_EQ(TextOf(keyboard.views[viewsBefore], 14, 2, 6), "ine 12");
  EXPECT_EQ(view.Top(), 13);
  EXPECT_EQ(view.LeftColumn(), 2);
}

TEST_F(FileViewTest, FunctionKeyEndsTheViewAndIsConsumed) {
  folder.WriteFile("f.txt", Lines(5));
  // Down is queued behind F2 to show where reading stops: a view that read on would swallow it,
  // and one that handed F2 back would leave it in pushed.
  Open("f.txt", {keys::F(2), keys::kDown});
  EXPECT_TRUE(view.Loaded());
  // F2 is not handed on; the Down after it is left for whoever reads next.
  EXPECT_TRUE(keyboard.pushed.empty());
  EXPECT_EQ(keyboard.ReadKey(), keys::kDown);
}

TEST_F(FileViewTest, MissingFileAbandonsAndTheNextOpenAsksAgain) {
  const plat::CellGrid before = screen.Cells();
  // A failed open must leave nothing loaded; otherwise the next Open would skip the question and
  // read "present.txt" as view keys.
  Open("absent.txt");
  EXPECT_FALSE(view.Loaded());
  EXPECT_EQ(screen.Cells(), before);
  folder.WriteFile("present.txt", Lines(3));
  Open("present.txt");
  EXPECT_TRUE(view.Loaded());
  EXPECT_EQ(screen.Cells(), before);
}

TEST_F(FileViewTest, UnreadableNameSaysBadFileNameAndAsksAgain) {
  // A directory exists but cannot be read as a file. Unlike a missing name, it keeps the question
  // open, so both names are answered within a single Run.
  std::filesystem::create_directory(folder.path() / "adir");
  folder.WriteFile("good.txt", Lines(3));
  keyboard.FeedText("adir");
  keyboard.Feed({keys::kEnter});
  keyboard.FeedText("good.txt");
  keyboard.Feed({keys::kEnter});
  view.Run(screen, keyboard, kHighlight);
  EXPECT_TRUE(view.Loaded());
  bool saidBad = false;
  // The message is gone by the time the view ends, so every stored picture is searched for it.
  for (const auto& cells : keyboard.views) saidBad = saidBad || TextOf(cells, 16, 4, 13) == "Bad file name";
  EXPECT_TRUE(saidBad);
  EXPECT_EQ(view.Line(1), "line 1");
}

TEST_F(FileViewTest, NewFileReplacesTheOldOrAbandonsTheView) {
  folder.WriteFile("one.txt", "first\n");
  folder.WriteFile("two.txt", "second\n");
  // N drops the loaded file before the new name is known, so Esc at that question leaves the view
  // empty. That is why the next Run asks for a name again, and there the lower-case n has to work
  // as well.
  Open("one.txt", {keys::kDown, Key::Char('N'), keys::kEsc});
  EXPECT_FALSE(view.Loaded());
  keyboard.FeedText("one.txt");
  keyboard.Feed({keys::kEnter, Key::Char('n')});
  keyboard.FeedText("two.txt");
  keyboard.Feed({keys::kEnter});
  view.Run(screen, keyboard, kHighlight);
  EXPECT_TRUE(view.Loaded());
  EXPECT_EQ(view.Line(1), "second");
}

TEST_F(FileViewTest, LongFilesAndLinesAreCut) {
  // The tab and "end" lie beyond the 300 x's, so the cut happens within the x's whatever the tab
  // expands to.
  std::string text = std::string(300, 'x') + "\tend\n";
  text += Lines(3000);
  folder.WriteFile("big.txt", text);
  Open("big.txt", {keys::kEnd});
  EXPECT_EQ(view.Line(1).size(), FileView::kMaxLineLength);
  EXPECT_EQ(view.Total(), FileView::kMaxLines + 1);
  EXPECT_EQ(view.Line(2048), "line 2047");
  EXPECT_EQ(view.Top(), 2039);
}

// Through the session: F5 from the prompt and the screen given back.
class FileViewOnScreen : public ScreenFixture {};

TEST_F(FileViewOnScreen, F5CoversTheLowerWindowsAndGivesThemBack) {
  Start();
  folder.WriteFile("notes.txt", "alpha\tbeta\r\n" + Lines(20, "\r\n"));
  const plat::CellGrid before = screen.Cells();
  keyboard.Feed(keys::F(5));
  // The full path is typed, so the name does not depend on which folder the session's own view
  // starts from.
  keyboard.FeedText((folder.path() / "notes.txt").string());
  keyboard.Feed({keys::kEnter, keys::kDown, keys::kUp, keys::kRight, keys::kEsc});
  Keys({});
  // Only screen rows 13 to 18 are compared, from the view's top border down to just above the
  // DEBUG title on row 19.
  EXPECT_EQ(DumpText(screen.Cells(), {1, 13, 80, 18}), DumpText(before, {1, 13, 80, 18}));
  EXPECT_EQ(session.Files().LeftColumn(), 2);
  // The tab fills up to the next multiple of eight: "alpha" takes five columns, so three blanks
  // follow.
  EXPECT_EQ(session.Files().Line(1), "alpha   beta");
}

}  // namespace
}  // namespace zev::testing
