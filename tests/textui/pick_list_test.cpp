/*
 * Drives a pick list with queued keys and checks which entry ends up selected, which entry heads
 * the view, how the pick ends and what is drawn. The keys go into the in-memory keyboard before
 * Run, which handles them in order until Enter, Esc or a registered exit key ends the pick. Tests
 * that look at the picture pass the watching keyboard instead, because it keeps a copy of the
 * display at each key read. Entry indexes count from 0, while screen rows and columns count from
 * 1.
 */
#include "textui/pick_list.h"

#include "tests/textui/widget_fixture.h"

namespace tui {
namespace {

using plat::Key;
namespace keys = plat::keys;

std::vector<std::string> Entries(int count) {
  std::vector<std::string> entries;
  for (int i = 1; i <= count; ++i) entries.push_back("Entry " + std::to_string(i));
  return entries;
}

// Forty entries, nine shown: the frame takes rows 5 and 15.
PickListOptions NineRows() {
  // No width is set, so the box takes its width from the longest entry. The entries lie strictly
  // between the two frame rows, on rows 6 to 14.
  PickListOptions options;
  options.left = 30;
  options.top = 5;
  options.bottom = 15;
  options.header = " Pick ";
  return options;
}

using PickListTest = WidgetTest;

TEST_F(PickListTest, KeysMoveTheSelectionAndScrollTheView) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    int selected;
    int first;
  };
  const Key down = keys::kDown, up = keys::kUp;
  // The view scrolls only as far as the selection needs. Page down moves from entry 0 to 9, and
  // with nine rows the first entry shown becomes 9 - 8 = 1. After two page downs the view starts
  // at 10, so page up to entry 9 pulls the start back to 9.
  for (const Case& c : {
           Case{"down within the view", {down, down}, 2, 0},
           Case{"down past the last row", {down, down, down, down, down, down, down, down, down, down}, 10, 2},
           Case{"up at the top", {up}, 0, 0},
           Case{"page down", {keys::kPgDn}, 9, 1},
           Case{"page down twice", {keys::kPgDn, keys::kPgDn}, 18, 10},
           Case{"page up back", {keys::kPgDn, keys::kPgDn, keys::kPgUp}, 9, 9},
           Case{"end", {keys::kEnd}, 39, 31},
           Case{"end then home", {keys::kEnd, keys::kHome}, 0, 0},
           Case{"page down at the end", {keys::kEnd, keys::kPgDn}, 39, 31},
           Case{"down at the end", {keys::kEnd, down}, 39, 31},
           Case{"first letter", {Key::Char('e')}, 1, 0},
       }) {
    // A new list for each case starts again at entry 0, so no selection or scroll position carries
    // over.
    PickList list(Entries(40), NineRows());
    for (Key key : c.keys) keyboard.Feed(key);
    keyboard.Feed(keys::kEnter);
    PickResult result = list.Run(screen, keyboard);
    EXPECT_EQ(result.outcome, PickOutcome::kChosen) << c.what;
    EXPECT_EQ(result.index, c.selected) << c.what;
    EXPECT_EQ(list.FirstShown(), c.first) << c.what;
    EXPECT_EQ(list.RowsShown(), 9) << c.what;
  }
}

TEST_F(PickListTest, EscLeavesAndTheScreenComesBack) {
  FillPattern();
  plat::CellGrid before = screen.Cells();
  PickList list(Entries(40), NineRows());
  keyboard.Feed({keys::kDown, keys::kEsc});
  PickResult result = list.Run(screen, keyboard);
  EXPECT_EQ(result.outcome, PickOutcome::kEscaped);
  EXPECT_EQ(screen.Cells(), before);
}

TEST_F(PickListTest, DrawsFrameHeaderEntriesAndMoreArrows) {
  PickList list(Entries(40), NineRows());
  // Ten reads follow, nine Downs and the Esc. The first picture is the untouched list; the last
  // has entry index 9 selected and the view starting at index 1, which puts "Entry 10" on the
  // bottom row 14 and "Entry 9" on row 13.
  for (int i = 0; i < 9; ++i) keyboard.Feed(keys::kDown);
  keyboard.Feed(keys::kEsc);
  list.Run(screen, watching);
  const plat::CellGrid& first = watching.seen.front();
  const plat::CellGrid& last = watching.seen.back();
  auto at = [](const plat::CellGrid& cells, int row, int col) {
    return cells[(row - 1) * plat::kScreenCols + col - 1];
  };
  // " Entry 40 " is ten wide: the frame runs from column 30 to 41.
  EXPECT_EQ(SeenText(first, 5, 30, 12), "\xda\xc4\xc4 Pick \xc4\xc4\xbf");
  EXPECT_EQ(SeenText(first, 6, 31, 10), " Entry 1  ");
  EXPECT_EQ(at(first, 6, 32).attr, kDefaultColours.selected);
  EXPECT_EQ(at(first, 6, 41).ch, 0xB3);  // nothing above yet
  EXPECT_EQ(at(first, 14, 41).ch, 0x19);
  EXPECT_EQ(SeenText(last, 14, 31, 10), " Entry 10 ");
  EXPECT_EQ(at(last, 14, 32).attr, kDefaultColours.selected);
  EXPECT_EQ(at(last, 13, 32).attr, kDefaultColours.text);
  // Entries are now hidden on both sides, so both arrows replace frame characters in the right
  // border.
  EXPECT_EQ(at(last, 6, 41).ch, 0x18);
  EXPECT_EQ(at(last, 14, 41).ch, 0x19);
}

TEST_F(PickListTest, ExtraKeysEndThePickWithTheirKey) {
  PickList list(Entries(5), NineRows());
  list.AddExitKey(keys::F(1));
  list.AddExitKey(keys::kDel);
  keyboard.Feed({keys::kDown, keys::kDel});
  PickResult result = list.Run(screen, keyboard);
  EXPECT_EQ(result.outcome, PickOutcome::kExtraKey);
  EXPECT_EQ(result.key, keys::kDel);
  // The selection reached before the exit key is reported too, so a caller can act on that entry.
  EXPECT_EQ(result.index, 1);
}

TEST_F(PickListTest, ShortListsShrinkAndEmptyListsDoNotWait) {
  PickList list(Entries(3), NineRows());
  EXPECT_EQ(list.RowsShown(), 3);
  PickList empty({}, NineRows());
  // Nothing was fed to the keyboard, so even one read by Run would count as a read past the end.
  EXPECT_EQ(empty.Run(screen, keyboard).outcome, PickOutcome::kEmpty);
  EXPECT_EQ(keyboard.ReadsPastEnd(), 0);
}

TEST_F(PickListTest, ColumnsFillRowByRow) {
  PickListOptions options = NineRows();
  options.columns = 2;
  // Five entries in two columns make the rows 0-1, 2-3 and 4. With one row visible, Down from 0
  // selects 2 and the view starts at 2. The start is an entry index, not a row number. Down from
  // the last row leaves the selection on 4.
  options.bottom = 7;  // one row of entries at a time
  struct Case {
    std::vector<Key> keys;
    int selected;
    int first;
  };
  for (const Case& c : {Case{{keys::kRight}, 1, 0}, Case{{keys::kDown}, 2, 2},
                        Case{{keys::kRight, keys::kRight}, 2, 2},
                        Case{{keys::kDown, keys::kUp}, 0, 0}, Case{{keys::kEnd}, 4, 4},
                        Case{{keys::kEnd, keys::kDown}, 4, 4}}) {
    PickList list(Entries(5), options);
    for (Key key : c.keys) keyboard.Feed(key);
    keyboard.Feed(keys::kEnter);
    PickResult result = list.Run(screen, keyboard);
    EXPECT_EQ(result.index, c.selected);
    EXPECT_EQ(list.FirstShown(), c.first);
  }
}

TEST_F(PickListTest, InitialEntryIsShownSelected) {
  PickListOptions options = NineRows();
  options.initial = 25;
  PickList list(Entries(40), options);
  EXPECT_EQ(list.Selected(), 25);
  // The constructor already scrolls to the initial entry, before Run: 25 - 8 = 17 puts it on the
  // last of the nine rows.
  EXPECT_EQ(list.FirstShown(), 17);
}

}  // namespace
}  // namespace tui

namespace tui {
namespace {

// A fixed box like the programmer's menu: columns 20-61 from row 8, six
// attributes in the pick list's order, Ctrl-P as a key of the caller's own.
TEST_F(PickListTest, AFixedBoxWithTheCallersColoursAndKey) {
  PickListOptions options;
  options.left = 20;
  options.top = 8;
  options.bottom = 24;
  options.width = 42;
  options.header = " Programmer ";
  options.colours = PickListColours(0x17, 0x1F, 0x70, 0x70, 0x17, 0x1F);
  options.initial = 2;
  PickList list({"P - Program", "L - Load", "B - Blank check", "Q - Quit"}, options);
  list.AddExitKey(keys::Ctrl('P'));
  // From entry 2, the letter goes to "Q - Quit" at index 3 and Up returns to 2, where Ctrl-P ends
  // the pick.
  keyboard.Feed({Key::Char('q'), keys::kUp, keys::Ctrl('P')});
  PickResult result = list.Run(screen, watching);
  EXPECT_EQ(result.outcome, PickOutcome::kExtraKey);
  EXPECT_EQ(result.key, keys::Ctrl('P'));
  EXPECT_EQ(result.index, 2);  // a letter moves to its entry, it does not choose it

  ASSERT_FALSE(watching.seen.empty());
  auto cell = [&](int row, int col) { return watching.seen[0][(row - 1) * plat::kScreenCols + col - 1]; };
  EXPECT_EQ(cell(8, 20).ch, 0xDA);
  EXPECT_EQ(cell(8, 61).ch, 0xBF);
  // Four entries fill rows 9 to 12, so the lower frame sits on row 13 although the options allow
  // it down to row 24.
  EXPECT_EQ(cell(13, 61).ch, 0xD9);
  EXPECT_EQ(cell(9, 20).attr, 0x1F);
  EXPECT_EQ(SeenText(watching.seen[0], 8, 35, 12), " Programmer ");
  EXPECT_EQ(cell(8, 36).attr, 0x70);
  EXPECT_EQ(cell(9, 22).attr, 0x17);
  EXPECT_EQ(SeenText(watching.seen[0], 11, 21, 16), " B - Blank check");
  EXPECT_EQ(cell(11, 22).attr, 0x70);
  // The second picture is taken after the letter was handled, so the highlight has moved to row
  // 12.
  EXPECT_EQ(SeenText(watching.seen[1], 12, 21, 9), " Q - Quit");
  EXPECT_EQ(watching.seen[1][(12 - 1) * plat::kScreenCols + 21].attr, 0x70);
}

}  // namespace
}  // namespace tui
