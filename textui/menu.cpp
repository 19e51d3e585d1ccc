/*
 * Runs a two-level menu as a small state machine: Choose draws, reads one key and routes it by
 * open_, and a handler's Step says whether the loop goes on. barIndex_, itemIndex_ and open_
 * survive a return, so a later call resumes in the same place. Cells are saved before they are
 * drawn over, and Erase gives them back in reverse order. Drawing, sizing and hot-key search read
 * item texts through TextOf, so they agree on what is shown.
 */
#include "textui/menu.h"

#include <algorithm>
#include <cctype>

namespace tui {
namespace {

using plat::Key;
namespace keys = plat::keys;

// A hotKey outside the text falls back to the first non-blank, which matters when a callback
// supplies a shorter text. "  Save" with -1 gives 2; a text of blanks gives -1, and callers then
// mark and match nothing.
int HotKeyIndex(const MenuItem& item, const std::string& text) {
  if (item.hotKey >= 0 && item.hotKey < static_cast<int>(text.size())) return item.hotKey;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ') return static_cast<int>(i);
  }
  return -1;
}

// C++ % keeps the dividend's sign, so count is added before the second %: with five items, index
// -1 gives -1, then 4. count must not be 0.
int Wrap(int index, int count) { return (index % count + count) % count; }

}  // namespace

int FindHotKey(const std::vector<MenuItem>& items, uint8_t ch,
               const std::function<std::string(const MenuItem&)>& textOf) {
  int wanted = std::toupper(ch);
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string text = textOf(items[i]);
    int at = HotKeyIndex(items[i], text);
    // toupper needs an unsigned char value; a plain char above 127 could arrive negative. When two
    // items share a hot key, the first one wins.
    if (at >= 0 && std::toupper(static_cast<unsigned char>(text[at])) == wanted) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

Menu::Menu(std::vector<BarItem> bar, MenuLayout layout)
    : bar_(std::move(bar)), layout_(layout) {}

std::string Menu::TextOf(const MenuItem& item) const {
  if (itemText_) {
    if (std::optional<std::string> text = itemText_(item.code)) return *text;
  }
  return item.text;
}

plat::Rect Menu::SubRect(int barIndex) const {
  const BarItem& bar = bar_[barIndex];
  const SubMenu& sub = bar.sub;
  int width = sub.width;
  if (width <= 0) {
    std::size_t longest = 0;
    for (const MenuItem& item : sub.items) longest = std::max(longest, TextOf(item).size());
    width = static_cast<int>(longest) + 4;  // frame and a blank margin each side
  }
  int height = static_cast<int>(sub.items.size()) + 2;
  int left = sub.left > 0 ? sub.left : std::max(bar.col - 1, 1);
  // A box too far right is pushed back: width 30 on 80 columns starts at column 51 at most. The
  // inner max keeps clamp's bounds in order when the box is wider than the screen.
  left = std::clamp(left, 1, std::max(plat::kScreenCols - width + 1, 1));
  // Sub-menus open upward and never cover the bar.
  int top = sub.top > 0 ? sub.top : layout_.barRow - height;
  // With the bar on row 25, five items make height 7: top 18, last row 24. A given top that would
  // reach the bar is replaced the same way.
  if (top + height - 1 >= layout_.barRow) top = layout_.barRow - height;
  top = std::max(top, 1);
  return plat::Rect{left, top, left + width - 1, top + height - 1};
}

void Menu::DrawBar(plat::Screen& screen) const {
  const Colours& colours = layout_.colours;
  const int row = layout_.barRow;
  screen.FillRect(plat::Rect{1, row, plat::kScreenCols, row}, ' ', colours.text);
  for (std::size_t i = 0; i < bar_.size(); ++i) {
    const BarItem& bar = bar_[i];
    std::string text = TextOf(bar.item);
    bool current = static_cast<int>(i) == barIndex_;
    // One blank either side, so the highlight is a little wider than the word.
    screen.WriteAt(row, bar.col - 1, " " + text + " ", current ? colours.selected : colours.text);
    int hot = HotKeyIndex(bar.item, text);
    if (!current && hot >= 0) screen.WriteAttrAt(row, bar.col + hot, 1, colours.hotKey);
  }
}

void Menu::DrawSub(plat::Screen& screen) const {
  const Colours& colours = layout_.colours;
  const SubMenu& sub = bar_[barIndex_].sub;
  plat::Rect rect = SubRect(barIndex_);
  screen.FillRect(rect, ' ', colours.text);
  screen.DrawFrame(rect, colours.frame, colours.header, {});
  const int inner = rect.Width() - 2;
  // A blank margin where the box has room for it; texts made to fill a box
  // of a given width bring their own blanks.
  std::size_t longest = 0;
  for (const MenuItem& item : sub.items) longest = std::max(longest, TextOf(item).size());
  const int margin = inner - static_cast<int>(longest) >= 2 ? 1 : 0;
  for (std::size_t i = 0; i < sub.items.size(); ++i) {
    std::string text = std::string(static_cast<std::size_t>(margin), ' ') + TextOf(sub.items[i]);
    // The index is found in the text without the margin, because an explicit hotKey counts from
    // the text's own start; it is then shifted to the drawn column.
    int hot = HotKeyIndex(sub.items[i], text.substr(static_cast<std::size_t>(margin)));
    if (hot >= 0) hot += margin;
    text.resize(static_cast<std::size_t>(std::max(inner, 0)), ' ');
    bool current = static_cast<int>(i) == itemIndex_;
    int row = rect.top + 1 + static_cast<int>(i);
    screen.WriteAt(row, rect.left + 1, text, current ? colours.selected : colours.text);
    if (!current && hot >= 0 && hot < inner) {
      screen.WriteAttrAt(row, rect.left + 1 + hot, 1, colours.hotKey);
    }
  }
}

void Menu::DrawHelp(plat::Screen& screen) const {
  const int row = layout_.helpRow;
  const MenuItem& item = open_ ? bar_[barIndex_].sub.items[itemIndex_] : bar_[barIndex_].item;
  std::string line = " " + item.help;
  line.resize(plat::kScreenCols, ' ');
  screen.WriteAt(row, 1, line, layout_.colours.help);
}

void Menu::Draw(plat::Screen& screen) {
  DrawBar(screen);
  DrawHelp(screen);
  if (open_) DrawSub(screen);
  screen.Flush();
}

void Menu::OpenSub(plat::Screen& screen) {
  // An open sub-menu must not be saved again, or its own box would become the background to
  // restore; an item without a sub-menu stays closed.
  if (open_ || bar_[barIndex_].sub.items.empty()) return;
  subSaved_ = screen.Save(SubRect(barIndex_));
  itemIndex_ = 0;
  open_ = true;
}

void Menu::CloseSub(plat::Screen& screen) {
  if (!open_) return;
  if (subSaved_) screen.Restore(*subSaved_);
  subSaved_.reset();
  open_ = false;
}

Menu::Step Menu::HandleBarKey(Key key, int& chosen) {
  const int count = static_cast<int>(bar_.size());
  if (key == keys::kLeft) {
    barIndex_ = Wrap(barIndex_ - 1, count);
  } else if (key == keys::kRight) {
    barIndex_ = Wrap(barIndex_ + 1, count);
  } else if (key == keys::kEsc) {
    return Step::kLeave;
  } else if (key == keys::kEnter || key == keys::kDown || !key.Extended()) {
    if (!key.Extended() && key != keys::kEnter) {
      std::vector<MenuItem> items;
      for (const BarItem& bar : bar_) items.push_back(bar.item);
      int found = FindHotKey(items, key.code, [this](const MenuItem& m) { return TextOf(m); });
      if (found < 0) return Step::kStay;
      barIndex_ = found;
    }
    if (bar_[barIndex_].sub.items.empty()) {
      chosen = bar_[barIndex_].item.code;
      return Step::kChosen;
    }
    open_ = true;  // OpenSub saves the screen below it in Choose
    itemIndex_ = 0;
  }
  return Step::kStay;
}

Menu::Step Menu::HandleSubKey(Key key, int& chosen) {
  const std::vector<MenuItem>& items = bar_[barIndex_].sub.items;
  const int count = static_cast<int>(items.size());
  if (key == keys::kUp) {
    itemIndex_ = Wrap(itemIndex_ - 1, count);
  } else if (key == keys::kDown) {
    itemIndex_ = Wrap(itemIndex_ + 1, count);
  } else if (key == keys::kHome || key == keys::kPgUp) {
    itemIndex_ = 0;
  } else if (key == keys::kEnd || key == keys::kPgDn) {
    itemIndex_ = count - 1;
  } else if (key == keys::kEnter) {
    chosen = items[itemIndex_].code;
    return Step::kChosen;
  } else if (!key.Extended() && key != keys::kEsc) {
    int found = FindHotKey(items, key.code, [this](const MenuItem& m) { return TextOf(m); });
    if (found >= 0) {
      itemIndex_ = found;
      chosen = items[found].code;
      return Step::kChosen;
    }
  }
  return Step::kStay;
}

int Menu::Choose(plat::Screen& screen, plat::Keyboard& keyboard) {
  if (bar_.empty()) return 0;
  // Saved only while the menu is not shown; a second save would capture the menu itself, and Erase
  // would bring it back.
  if (!saved_) {
    const int bar = layout_.barRow;
    const int help = layout_.helpRow;
    saved_ = screen.Save(plat::Rect{1, bar, plat::kScreenCols, bar});
    helpSaved_ = screen.Save(plat::Rect{1, help, plat::kScreenCols, help});
  }
  plat::CursorState cursor = screen.Cursor();
  screen.HideCursor();
  int chosen = 0;
  for (;;) {
    Draw(screen);
    Key key = keyboard.ReadKey();
    Step step = Step::kStay;
    if (!open_) {
      step = HandleBarKey(key, chosen);
      if (open_) {
        // OpenSub does nothing while open_ is set, so the flag HandleBarKey raised as a request is
        // dropped first; otherwise the cells below would go unsaved.
        open_ = false;
        OpenSub(screen);
      }
    } else if (key == keys::kEsc) {
      CloseSub(screen);
    } else if (key == keys::kLeft || key == keys::kRight) {
      // Closing first clears open_ so that OpenSub can run, and keeps the old box out of the new
      // save. HandleBarKey's Step can be ignored, as Left and Right always stay; landing on an
      // item without a sub-menu leaves just the bar.
      CloseSub(screen);
      HandleBarKey(key, chosen);
      OpenSub(screen);
    } else {
      step = HandleSubKey(key, chosen);
    }
    if (step == Step::kChosen) break;
    if (step == Step::kLeave) {
      chosen = 0;
      break;
    }
  }
  Draw(screen);
  if (cursor.visible) screen.ShowCursor();
  return chosen;
}

void Menu::Erase(plat::Screen& screen) {
  // The sub-menu was saved last and may overlap the help row, so it goes back first; the other
  // order could put drawn help text back on the screen. Clearing saved_ below makes the next
  // Choose save afresh.
  CloseSub(screen);
  if (helpSaved_) screen.Restore(*helpSaved_);
  if (saved_) screen.Restore(*saved_);
  saved_.reset();
  helpSaved_.reset();
  screen.Flush();
}

}  // namespace tui
