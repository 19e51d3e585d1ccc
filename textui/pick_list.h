// A framed list to pick one entry from: arrows, PgUp/PgDn, Home/End, Enter
// and Esc, a first letter jumps to the next entry starting with it, and a
// caller may register extra keys that end the pick.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "textui/colours.h"

namespace tui {

struct PickListOptions {
  int left = 1;       // outer frame columns and rows
  int top = 1;
  int bottom = 25;    // the list grows down to this row at most
  int width = 0;      // outer width; 0: fit the longest entry and the header
  int columns = 1;    // entries side by side, filled row by row
  std::string header;
  Colours colours = kDefaultColours;
  int initial = 0;    // entry highlighted first
};

enum class PickOutcome { kChosen, kEscaped, kExtraKey, kEmpty };

struct PickResult {
  PickOutcome outcome = PickOutcome::kEscaped;
  int index = -1;     // the highlighted entry (kChosen, kExtraKey)
  plat::Key key{};    // the key that ended the pick
};

class PickList {
 public:
  // Entries are CP437 texts; an entry wider than its column is cut.
  PickList(std::vector<std::string> entries, PickListOptions options);

  // A key that ends the pick with kExtraKey (for example F1 or Del).
  void AddExitKey(plat::Key key);

  // Shows the list, runs its keys and restores the screen before it
  // returns. An empty list returns kEmpty without waiting for a key.
  PickResult Run(plat::Screen& screen, plat::Keyboard& keyboard);

  // --- The list's own state, for drawing and tests.
  int Selected() const { return selected_; }
  int FirstShown() const { return first_; }
  int RowsShown() const { return rows_; }

 private:
  bool HandleKey(plat::Key key);
  void Layout();
  void Draw(plat::Screen& screen) const;
  void Select(int index);

  std::vector<std::string> entries_;
  PickListOptions options_;
  std::vector<plat::Key> exitKeys_;
  plat::Rect outer_{};
  int columnWidth_ = 1;
  int rows_ = 1;       // visible rows of entries
  int selected_ = 0;
  int first_ = 0;      // first visible entry (a multiple of columns)
};

}  // namespace tui
