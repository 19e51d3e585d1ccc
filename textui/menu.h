// The pull-down menu: a horizontal bar with a help line, and framed
// vertical sub-menus that open upward from the bar. Item texts may come
// from a callback so that setting items always show the current values.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "textui/colours.h"

namespace tui {

struct MenuItem {
  std::string text;  // fixed text (CP437)
  int code = 0;      // item code handed back when chosen; must not be 0
  std::string help;  // shown on the help row while the item is highlighted
  int hotKey = -1;   // index of the hot-key character; -1: first non-blank
};

struct SubMenu {
  int left = 0;   // frame's left column; 0: under the bar item
  int top = 0;    // frame's top row; 0: the frame ends just above the bar
  int width = 0;  // frame width; 0: fit the longest item
  std::vector<MenuItem> items;
};

struct BarItem {
  MenuItem item;  // chosen directly when the sub-menu has no items
  int col = 1;    // column of the text on the bar
  SubMenu sub;
};

struct MenuLayout {
  int barRow = 25;
  int helpRow = 1;
  Colours colours = kDefaultColours;
};

// Item texts on demand: the text to show for an item code, or nullopt to
// keep the item's fixed text.
using ItemTextFn = std::function<std::optional<std::string>(int code)>;

class Menu {
 public:
  explicit Menu(std::vector<BarItem> bar, MenuLayout layout = {});

  void SetItemText(ItemTextFn itemText) { itemText_ = std::move(itemText); }

  // Shows the menu (saving the screen the first time) and runs its keys
  // until an item is chosen (its code) or the user leaves with Esc from the
  // bar (0). The menu stays on screen with the chosen item highlighted, so
  // the next call carries on where the user was (toggles in a row).
  // Keys: Left/Right along the bar (sub-menu follows), Down or Enter opens
  // a sub-menu, Up/Down/Home/End in it, Enter chooses, the hot key of an
  // item chooses it, Esc closes the sub-menu, then the menu.
  int Choose(plat::Screen& screen, plat::Keyboard& keyboard);

  // Removes the menu and gives back the screen it covered.
  void Erase(plat::Screen& screen);
  bool Shown() const { return saved_.has_value(); }

  // The rectangle (frame included) of bar item i's sub-menu.
  plat::Rect SubRect(int barIndex) const;

  // --- Where the user is, for drawing and tests.
  int BarIndex() const { return barIndex_; }
  // The highlighted sub-menu item, or -1 when no sub-menu is open.
  int ItemIndex() const { return open_ ? itemIndex_ : -1; }

 private:
  enum class Step { kStay, kChosen, kLeave };

  Step HandleBarKey(plat::Key key, int& chosen);
  Step HandleSubKey(plat::Key key, int& chosen);
  std::string TextOf(const MenuItem& item) const;
  void Draw(plat::Screen& screen);
  void DrawBar(plat::Screen& screen) const;
  void DrawSub(plat::Screen& screen) const;
  void DrawHelp(plat::Screen& screen) const;
  void OpenSub(plat::Screen& screen);
  void CloseSub(plat::Screen& screen);

  std::vector<BarItem> bar_;
  MenuLayout layout_;
  ItemTextFn itemText_;
  std::optional<plat::SavedRect> saved_;     // the bar row
  std::optional<plat::SavedRect> helpSaved_; // the help row
  std::optional<plat::SavedRect> subSaved_;  // under the open sub-menu
  int barIndex_ = 0;
  int itemIndex_ = 0;
  bool open_ = false;
};

// The item index in items whose hot key matches ch (case-insensitive), or -1.
int FindHotKey(const std::vector<MenuItem>& items, uint8_t ch,
               const std::function<std::string(const MenuItem&)>& textOf);

}  // namespace tui
