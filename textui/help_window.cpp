/*
 * Shows help topics on the screen: an index to pick from and a framed page that scrolls. Run
 * alternates between PickTopic and ShowTopic until the index is left. ShowTopic redraws the whole
 * page after each key and lets ScrollFor work out the new first line. Topic numbers are 1-based
 * throughout, which leaves 0 free to mean that nothing was picked.
 */
#include "textui/help_window.h"

#include <algorithm>

#include "textui/pick_list.h"
#include "textui/popup_window.h"

namespace tui {
namespace {

using plat::Key;
namespace keys = plat::keys;

// The new first line after a scrolling key, or -1 when the key leaves.
int ScrollFor(Key key, int first, int lines, int rows) {
  // The furthest first line that still fills the page, or 0 for a short topic. With 30 lines and
  // 19 rows it is 11, so PgDn from 0 stops at 11 and not 19.
  int last = std::max(lines - rows, 0);
  if (key == keys::kUp) return std::max(first - 1, 0);
  if (key == keys::kDown) return std::min(first + 1, last);
  if (key == keys::kPgUp) return std::max(first - rows, 0);
  if (key == keys::kPgDn) return std::min(first + rows, last);
  if (key == keys::kHome || key == keys::kCtrlPgUp) return 0;
  if (key == keys::kEnd || key == keys::kCtrlPgDn) return last;
  if (key == keys::kEsc || key == keys::kEnter || key == keys::F(1)) return -1;
  // Other keys change nothing; the page is drawn again as it was.
  return first;
}

}  // namespace

// The help text is held by reference, so it must outlive the window.
HelpWindow::HelpWindow(const HelpText& help, HelpWindowOptions options)
    : help_(help), options_(std::move(options)) {}

int HelpWindow::PickTopic(plat::Screen& screen, plat::Keyboard& keyboard) {
  std::vector<std::string> titles;
  for (const HelpTopic& topic : help_.topics) titles.push_back(topic.title);
  PickListOptions pick;
  pick.left = options_.indexLeft;
  pick.top = options_.indexTop;
  pick.bottom = options_.indexBottom;
  pick.columns = options_.indexColumns;
  pick.header = options_.indexHeader;
  pick.colours = options_.colours;
  // lastPicked_ is 1-based and the list's start index 0-based. The index reopens on the topic
  // picked last, or on the first entry while lastPicked_ is still 0.
  pick.initial = std::max(lastPicked_ - 1, 0);
  PickResult result = PickList(std::move(titles), pick).Run(screen, keyboard);
  if (result.outcome != PickOutcome::kChosen) return 0;
  lastPicked_ = result.index + 1;
  return lastPicked_;
}

plat::Rect HelpWindow::PageRect() const {
  int left = options_.pageLeft;
  int width = options_.pageWidth;
  if (width <= 0) {
    std::size_t longest = 0;
    for (const HelpTopic& topic : help_.topics) {
      // The title is drawn with a blank on either side, hence the 2.
      longest = std::max(longest, topic.title.size() + 2);
      for (const std::string& line : topic.lines) longest = std::max(longest, line.size());
    }
    // The frame and a blank either side of the text.
    width = std::min(static_cast<int>(longest) + 4, plat::kScreenCols);
    // On an 80-column screen, a longest line of 70 gives a width of 74, so a left edge of 15 moves
    // to 7 and the page ends at column 80.
    left = std::min(left, plat::kScreenCols - width + 1);
  }
  return plat::Rect{left, options_.pageTop, std::min(left + width - 1, plat::kScreenCols),
                    options_.pageBottom};
}

bool HelpWindow::ShowTopic(plat::Screen& screen, plat::Keyboard& keyboard, int topic) {
  if (topic < 1 || topic > TopicCount()) return false;
  const HelpTopic& shown = help_.topics[topic - 1];
  const Colours& colours = options_.colours;
  plat::Rect rect = PageRect();
  PopupWindow window(screen, rect, " " + shown.title + " ",
                     PopupStyle{colours.frame, colours.header, colours.text, true,
                                plat::FrameStyle::kSingle});
  plat::CursorState cursor = screen.Cursor();
  screen.HideCursor();
  const int rows = window.Inner().Height();
  const int lines = static_cast<int>(shown.lines.size());
  int first = 0;
  for (;;) {
    window.SetHeader(" " + shown.title + " ");  // the border, without old arrows
    window.Clear();
    for (int row = 0; row < rows && first + row < lines; ++row) {
      // Column 2 leaves the blank beside the frame that PageRect allows for.
      window.Write(row + 1, 2, shown.lines[first + row], colours.text);
    }
    // Arrows on the border tell that the page goes on.
    if (first > 0) screen.WriteAt(rect.top + 1, rect.right, "\x18", colours.frame);
    if (first + rows < lines) screen.WriteAt(rect.bottom - 1, rect.right, "\x19", colours.frame);
    screen.Flush();
    int next = ScrollFor(keyboard.ReadKey(), first, lines, rows);
    if (next < 0) break;
    first = next;
  }
  window.Close();
  if (cursor.visible) screen.ShowCursor();
  screen.Flush();
  return true;
}

void HelpWindow::Run(plat::Screen& screen, plat::Keyboard& keyboard) {
  for (;;) {
    int topic = PickTopic(screen, keyboard);
    if (topic == 0) return;
    ShowTopic(screen, keyboard, topic);
  }
}

}  // namespace tui
