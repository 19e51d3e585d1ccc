/*
 * Lays the entries out in a scrolling grid and runs it until a key ends the pick. The constructor
 * sizes the frame once, through Layout; Select then keeps selected_ inside the entries and first_
 * at the start of a row, with the selected row in view. Run draws, reads a key, tests the ending
 * keys and hands the rest to HandleKey, whose moves all go through Select.
 */
#include "textui/pick_list.h"

#include <algorithm>
#include <cctype>

namespace tui {
namespace {

using plat::Key;
namespace keys = plat::keys;

constexpr uint8_t kArrowUp = 0x18;
constexpr uint8_t kArrowDown = 0x19;

// A blank entry gives 0, which no typed letter matches.
char FirstLetter(const std::string& text) {
  for (char c : text) {
    if (c != ' ') return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return 0;
}

}  // namespace

PickList::PickList(std::vector<std::string> entries, PickListOptions options)
    : entries_(std::move(entries)), options_(std::move(options)) {
  // Layout and Select divide by columns, so this comes first; Select needs rows_, so Layout runs
  // before it.
  options_.columns = std::max(options_.columns, 1);
  Layout();
  Select(std::clamp(options_.initial, 0, std::max(static_cast<int>(entries_.size()) - 1, 0)));
}

void PickList::AddExitKey(Key key) { exitKeys_.push_back(key); }

void PickList::Layout() {
  const int columns = options_.columns;
  std::size_t longest = 0;
  for (const std::string& entry : entries_) longest = std::max(longest, entry.size());
  int inner = 0;
  if (options_.width > 2) {
    inner = options_.width - 2;
  } else {
    // One blank on each side of an entry; room for the header too.
    inner = std::max(columns * (static_cast<int>(longest) + 2),
                     static_cast<int>(options_.header.size()) + 2);
  }
  int left = std::clamp(options_.left, 1, plat::kScreenCols - 2);
  // Left 70 on an 80-column screen allows an inner width of 9, which puts the right border on
  // column 80.
  inner = std::clamp(inner, columns, plat::kScreenCols - left - 1);
  // Cells that don't divide evenly stay blank at the right: inner 37 in 3 columns gives 12 each,
  // one left over.
  columnWidth_ = std::max(inner / columns, 1);
  // Rounds up: 10 entries in 3 columns need (10 + 2) / 3 = 4 rows.
  int totalRows = (static_cast<int>(entries_.size()) + columns - 1) / columns;
  int top = std::clamp(options_.top, 1, plat::kScreenRows - 2);
  int room = std::max(std::min(options_.bottom, plat::kScreenRows) - top - 1, 1);
  rows_ = std::clamp(totalRows, 1, room);
  outer_ = plat::Rect{left, top, left + inner + 1, top + rows_ + 1};
}

void PickList::Select(int index) {
  int count = static_cast<int>(entries_.size());
  if (count == 0) return;
  selected_ = std::clamp(index, 0, count - 1);
  const int columns = options_.columns;
  int row = selected_ / columns;
  int firstRow = first_ / columns;
  if (row < firstRow) firstRow = row;
  // Scrolls just far enough: with 3 columns, 4 rows and first_ 0, entry 14 lies on row 4, so the
  // first row becomes 1 and first_ 3.
  if (row >= firstRow + rows_) firstRow = row - rows_ + 1;
  first_ = firstRow * columns;
}

bool PickList::HandleKey(Key key) {
  const int count = static_cast<int>(entries_.size());
  const int columns = options_.columns;
  const int page = rows_ * columns;
  if (key == keys::kUp) {
    // Without the test, Select would clamp to entry 0 and move the highlight sideways; Down is
    // held the same way at the end.
    if (selected_ >= columns) Select(selected_ - columns);
  } else if (key == keys::kDown) {
    if (selected_ + columns < count) Select(selected_ + columns);
  } else if (key == keys::kLeft) {
    Select(selected_ - 1);
  } else if (key == keys::kRight) {
    Select(selected_ + 1);
  } else if (key == keys::kPgUp) {
    Select(selected_ - page);
  } else if (key == keys::kPgDn) {
    Select(selected_ + page);
  } else if (key == keys::kHome || key == keys::kCtrlPgUp) {
    Select(0);
  } else if (key == keys::kEnd || key == keys::kCtrlPgDn) {
    Select(count - 1);
  } else if (!key.Extended() && key.code > 32) {
    // A letter moves to the next entry that starts with it.
    char wanted = static_cast<char>(std::toupper(key.code));
    // Starts after the selected entry and wraps, so repeating a letter walks through its entries;
    // the last step tests the selected entry itself.
    for (int step = 1; step <= count; ++step) {
      int index = (selected_ + step) % count;
      if (FirstLetter(entries_[index]) == wanted) {
        Select(index);
        break;
      }
    }
  } else {
    return false;
  }
  return true;
}

void PickList::Draw(plat::Screen& screen) const {
  const Colours& colours = options_.colours;
  screen.FillRect(outer_, ' ', colours.text);
  screen.DrawFrame(outer_, colours.frame, colours.header, options_.header);
  const int columns = options_.columns;
  const int count = static_cast<int>(entries_.size());
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns; ++column) {
      int index = first_ + row * columns + column;
      if (index >= count) continue;
      std::string shown = " " + entries_[index];
      shown.resize(static_cast<std::size_t>(columnWidth_), ' ');
      uint8_t attr = index == selected_ ? colours.selected : colours.text;
      screen.WriteAt(outer_.top + 1 + row, outer_.left + 1 + column * columnWidth_, shown, attr);
    }
  }
  // Arrows on the border say that more entries lie above or below.
  if (first_ > 0) {
    screen.WriteAt(outer_.top + 1, outer_.right, std::string(1, static_cast<char>(kArrowUp)),
                   colours.frame);
  }
  if (first_ + rows_ * columns < count) {
    screen.WriteAt(outer_.bottom - 1, outer_.right,
                   std::string(1, static_cast<char>(kArrowDown)), colours.frame);
  }
}

PickResult PickList::Run(plat::Screen& screen, plat::Keyboard& keyboard) {
  if (entries_.empty()) return PickResult{PickOutcome::kEmpty, -1, Key{}};
  plat::SavedRect saved = screen.Save(outer_);
  plat::CursorState cursor = screen.Cursor();
  screen.HideCursor();
  PickResult result;
  for (;;) {
    Draw(screen);
    screen.Flush();
    Key key = keyboard.ReadKey();
    if (key == keys::kEnter) {
      result = PickResult{PickOutcome::kChosen, selected_, key};
      break;
    }
    if (key == keys::kEsc) {
      result = PickResult{PickOutcome::kEscaped, selected_, key};
      break;
    }
    // Exit keys are tested before HandleKey, so a registered letter or arrow ends the pick instead
    // of moving; Enter and Esc were taken above, so registering them changes nothing.
    if (std::find(exitKeys_.begin(), exitKeys_.end(), key) != exitKeys_.end()) {
      result = PickResult{PickOutcome::kExtraKey, selected_, key};
      break;
    }
    HandleKey(key);
  }
  screen.Restore(saved);
  if (cursor.visible) screen.ShowCursor();
  screen.Flush();
  return result;
}

}  // namespace tui
