#include "textui/menu.h"

#include <map>

#include "tests/textui/widget_fixture.h"

namespace tui {
namespace {

using plat::Key;
namespace keys = plat::keys;

// A bar like the workbench's: two direct items and two sub-menus.
std::vector<BarItem> WorkbenchBar() {
  BarItem edit{{"Edit", 1, "Return to the editor"}, 4, {}};
  BarItem file{{"File", 2, "Various file utilities"}, 17, {}};
  file.sub = SubMenu{16, 19, 0,
                     {{"Load      F3", 6, "Load a new file into the current window"},
                      {"Save      F2", 7, "Save the file in the current window"},
                      {"Directory", 9, "Show a listing of the current directory"},
                      {"Quit   Alt-X", 25, "Exit TARN"}}};
  BarItem assemble{{"Assemble", 3, "Define various assembler parameters"}, 32, {}};
  assemble.sub = SubMenu{31, 17, 21,
                         {{"Assemble     F4", 14, "Assemble the file in the current window"},
                          {" Listing", 16, "Turn .lst file generation on or off"}}};
  BarItem help{{"Help", 5, "Bring up the help system"}, 74, {}};
  return {edit, file, assemble, help};
}

class MenuTest : public WidgetTest {
 protected:
  void SetUp() override { FillPattern(); }
  int Choose(std::initializer_list<Key> keys) {
    keyboard.Feed(keys);
    return menu.Choose(screen, keyboard);
  }
  Menu menu{WorkbenchBar()};
};

TEST_F(MenuTest, HotKeysOpenASubMenuAndChooseAnItem) {
  struct Case {
    std::vector<Key> keys;
    int code;
  };
  for (const Case& c : {Case{{Key::Char('f'), Key::Char('s')}, 7},
                        Case{{Key::Char('F'), Key::Char('Q')}, 25},
                        Case{{Key::Char('a'), Key::Char('l')}, 16},  // hot key after a blank
                        Case{{Key::Char('e')}, 1},                   // direct bar item
                        Case{{Key::Char('h')}, 5},
                        Case{{Key::Char('z'), Key::Char('f'), Key::Char('d')}, 9}}) {
    Menu fresh(WorkbenchBar());
    for (Key key : c.keys) keyboard.Feed(key);
    EXPECT_EQ(fresh.Choose(screen, keyboard), c.code);
    fresh.Erase(screen);
  }
}

TEST_F(MenuTest, ArrowsAndEnterChoose) {
  EXPECT_EQ(Choose({keys::kRight, keys::kEnter, keys::kDown, keys::kDown, keys::kEnter}), 9);
  // In a sub-menu Left and Right go to the neighbour's sub-menu.
  EXPECT_EQ(Choose({keys::kRight, keys::kDown, keys::kEnter}), 16);
  EXPECT_EQ(menu.BarIndex(), 2);
  // Up wraps to the last item.
  menu.Erase(screen);
  Menu other(WorkbenchBar());
  keyboard.Feed({keys::kRight, keys::kEnter, keys::kUp, keys::kEnter});
  EXPECT_EQ(other.Choose(screen, keyboard), 25);
}

TEST_F(MenuTest, EscapeClosesTheSubMenuThenLeavesAndEraseRestores) {
  plat::CellGrid before = screen.Cells();
  EXPECT_EQ(Choose({Key::Char('f'), keys::kEsc, keys::kEsc}), 0);
  EXPECT_EQ(menu.ItemIndex(), -1);
  menu.Erase(screen);
  EXPECT_EQ(screen.Cells(), before);
  EXPECT_FALSE(menu.Shown());
}

TEST_F(MenuTest, ChooseAgainCarriesOnInTheOpenSubMenu) {
  std::map<int, bool> listing{{16, true}};
  menu.SetItemText([&](int code) -> std::optional<std::string> {
    if (code != 16) return std::nullopt;
    return listing[16] ? " Listing      on   " : " Listing     off   ";
  });
  EXPECT_EQ(Choose({Key::Char('a'), keys::kDown, keys::kEnter}), 16);
  listing[16] = false;
  EXPECT_EQ(Choose({keys::kEnter}), 16);  // the item stays highlighted
  EXPECT_EQ(menu.ItemIndex(), 1);
  // The sub-menu shows the current text: box at column 31, row 17.
  EXPECT_EQ(Row(19, 32, 19), " Listing     off   ");
}

TEST_F(MenuTest, SubMenusOpenUpwardAboveTheBar) {
  Choose({Key::Char('f'), keys::kEsc, keys::kEsc});
  // File: box at column 16 from row 19, four items, the frame ends on row 24.
  EXPECT_EQ(menu.SubRect(1), (plat::Rect{16, 19, 31, 24}));
  EXPECT_EQ(menu.SubRect(2), (plat::Rect{31, 17, 51, 20}));
  // A box that would reach the bar moves up; one without a place sits
  // under its bar item, just above the bar.
  BarItem low{{"Low", 1, ""}, 10, SubMenu{9, 23, 0, {{"One", 2, ""}, {"Two", 3, ""}}}};
  BarItem free{{"Free", 4, ""}, 30, SubMenu{0, 0, 0, {{"Three", 5, ""}}}};
  Menu placed({low, free});
  EXPECT_EQ(placed.SubRect(0), (plat::Rect{9, 21, 15, 24}));
  EXPECT_EQ(placed.SubRect(1), (plat::Rect{29, 22, 37, 24}));
}

TEST_F(MenuTest, DrawsTheBarAndTheHelpLineOfTheHighlightedItem) {
  Choose({Key::Char('f'), keys::kDown, keys::kEsc, keys::kEsc});
  EXPECT_EQ(Row(25, 4, 4), "Edit");
  EXPECT_EQ(Row(25, 17, 4), "File");
  EXPECT_EQ(Row(25, 74, 4), "Help");
  EXPECT_EQ(screen.At(25, 17).attr, kDefaultColours.selected);
  EXPECT_EQ(screen.At(25, 5).attr, kDefaultColours.text);
  EXPECT_EQ(screen.At(25, 4).attr, kDefaultColours.hotKey);
  EXPECT_EQ(Row(1, 1, 24), " Various file utilities ");
  EXPECT_EQ(screen.At(1, 2).attr, kDefaultColours.help);
}

TEST_F(MenuTest, HelpLineFollowsTheHighlightedSubMenuItem) {
  // A key the menu does not know changes nothing.
  EXPECT_EQ(Choose({Key::Char('f'), keys::kDown, keys::F(9), keys::kEnter}), 7);
  EXPECT_EQ(Row(1, 1, 36), " Save the file in the current window");
  // The open box: frame, then the items with a blank margin.
  EXPECT_EQ(Row(19, 16, 16), "\xda" + std::string(14, '\xc4') + "\xbf");
  EXPECT_EQ(Row(20, 16, 16), "\xb3 Load      F3 \xb3");
  EXPECT_EQ(screen.At(21, 17).attr, kDefaultColours.selected);
  EXPECT_EQ(screen.At(20, 18).attr, kDefaultColours.hotKey);
}

}  // namespace
}  // namespace tui
