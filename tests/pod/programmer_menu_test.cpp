// The programmer's pick list on the screen: place, header, items, colours,
// first highlight, and the keys that end it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/memory_backend.h"
#include "pod/programmer_menu.h"

namespace zev {
namespace {

namespace keys = plat::keys;

class ProgrammerMenu : public ::testing::Test {
 protected:
  plat::MemoryDisplay display;
  plat::Screen screen{display};
  plat::MemoryKeyboard keyboard;
};

// Keeps what the screen showed when the first key was read.
class SnapshotKeyboard final : public plat::Keyboard {
 public:
  // Both references must outlive this object; keys still come from the wrapped keyboard, so tests
  // feed that one.
  SnapshotKeyboard(plat::MemoryKeyboard& keys, plat::Screen& screen) : keys_(keys), screen_(screen) {}
  bool KeyPressed() override { return keys_.KeyPressed(); }
  plat::Key ReadKey() override {
    // Only the first read takes the picture. The menu restores the screen before it returns, so a
    // test could not look at it afterwards.
    if (rows.empty())
      for (int row = 1; row <= plat::kScreenRows; ++row) {
        // Screen rows and columns count from 1, the vectors from 0: rows[7] is screen row 8, and
        // attributes[7][19] is row 8, column 20.
        rows.push_back(screen_.TextAt(row, 1, plat::kScreenCols));
        std::vector<std::uint8_t> attrs;
        for (int col = 1; col <= plat::kScreenCols; ++col) attrs.push_back(screen_.At(row, col).attr);
        attributes.push_back(attrs);
      }
    return keys_.ReadKey();
  }
  bool WaitForKey(int timeoutMs) override { return keys_.WaitForKey(timeoutMs); }
  void PushKey(plat::Key key) override { keys_.PushKey(key); }
  bool AltHeld() override { return false; }

  std::vector<std::string> rows;
  std::vector<std::vector<std::uint8_t>> attributes;

 private:
  plat::MemoryKeyboard& keys_;
  plat::Screen& screen_;
};

TEST_F(ProgrammerMenu, ShowsTheNineItemsUnderItsHeaderWithBlankCheckHighlighted) {
  SnapshotKeyboard watching(keyboard, screen);
  // The key is queued beforehand because RunScreenMenu returns only after a key has ended the
  // menu.
  keyboard.Feed(keys::kEsc);
  const MenuPick pick = RunScreenMenu(screen, watching, 3);
  EXPECT_EQ(pick.kind, MenuPick::Kind::kEscape);
  // Fatal, since the checks below index into the rows.
  ASSERT_EQ(watching.rows.size(), 25u);
  const std::string& top = watching.rows[7];
  // The literal is split after \xE1 because a hex escape takes in all hex digits that follow, and
  // the 2 would become part of it.
  EXPECT_NE(top.find(" 68HC05K Programmer v:\xE1" "2X "), std::string::npos) << top;
  EXPECT_EQ(top.find_first_not_of(' '), 19u);  // the frame starts in column 20
  EXPECT_EQ(top.find_last_not_of(' '), 60u);   // and ends in column 61
  const auto& items = ProgrammerMenuItems();
  // Item i stands on screen row 9 + i, directly below the header row.
  for (std::size_t i = 0; i < items.size(); ++i)
    EXPECT_NE(watching.rows[8 + i].find(items[i]), std::string::npos) << i;
  // Index 10 is the row of item 3, the highlight passed in; the first item, at index 8, shows the
  // colour of an item that is not highlighted.
  EXPECT_EQ(watching.attributes[10][30], 0x70);  // the third item
  EXPECT_EQ(watching.attributes[8][30], 0x17);
  EXPECT_EQ(watching.attributes[7][19], 0x1F);   // the frame
  // The screen was blank before the menu, so columns 20 to 61, 42 in all, must be spaces again.
  EXPECT_EQ(screen.TextAt(8, 20, 42), std::string(42, ' '));  // restored afterwards
}

// The keys are fed in order and the result is compared with kind and item; name becomes the suffix
// of the test's name.
struct ScreenKeyCase {
  const char* name;
  std::vector<plat::Key> keys;
  MenuPick::Kind kind;
  int item;
};

// Joins the in-memory screen and keyboard with the parameter, so each case starts on a fresh
// screen.
class ScreenMenuKeys : public ProgrammerMenu, public ::testing::WithParamInterface<ScreenKeyCase> {};

TEST_P(ScreenMenuKeys, EndTheMenu) {
  for (plat::Key key : GetParam().keys) keyboard.Feed(key);
  const MenuPick pick = RunScreenMenu(screen, keyboard, 3);
  EXPECT_EQ(pick.kind, GetParam().kind);
  EXPECT_EQ(pick.item, GetParam().item);
}

// The highlight starts at 3. Down moves it to 4, End to 9, and a letter only moves it, so "m"
// needs Enter to pick 7. Esc gives item 0, while Ctrl-P (character 16) ends the menu at once and
// reports the highlight it found.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScreenMenuKeys,
    ::testing::Values(ScreenKeyCase{"Enter", {keys::kEnter}, MenuPick::Kind::kItem, 3},
                      ScreenKeyCase{"DownEnter", {keys::kDown, keys::kEnter}, MenuPick::Kind::kItem, 4},
                      ScreenKeyCase{"EndEnter", {keys::kEnd, keys::kEnter}, MenuPick::Kind::kItem, 9},
                      ScreenKeyCase{"LetterEnter", {plat::Key::Char('m'), keys::kEnter}, MenuPick::Kind::kItem, 7},
                      ScreenKeyCase{"Esc", {keys::kEsc}, MenuPick::Kind::kEscape, 0},
                      ScreenKeyCase{"CtrlP", {plat::Key::Char(16)}, MenuPick::Kind::kCtrlP, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zev
