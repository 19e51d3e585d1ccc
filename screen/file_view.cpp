/*
 * Reads a text file into memory as tab-expanded lines and scrolls through it in a popup window
 * until a key ends the view. Run drives it: it gets a file through AskAndLoad, which calls Load,
 * and then repeats Draw, ReadKey and HandleKey. HandleKey moves top_ and left_, both counted from
 * 1, and Draw turns them into ten rows of text. The scroll limits rest on total_, which is one
 * more than the number of lines read. Text, position and loaded_ are members, so they outlast a
 * single Run.
 */
#include "screen/file_view.h"

#include <algorithm>
#include <fstream>

#include "textui/input_field.h"
#include "textui/popup_window.h"

namespace zev {
namespace {

namespace keys = plat::keys;

constexpr plat::Rect kViewRect{1, 13, 80, 25};
constexpr int kInnerWidth = 78;
// The frame starts at screen row 13, so this is screen row 24, just below the ten text rows 14 to
// 23.
constexpr int kBottomRow = 11;  // window row of the question and the key hint
constexpr int kMinStored = 17;
constexpr std::uint8_t kViewAttr = 0x0F;
constexpr std::uint8_t kFrameAttr = 0x04;
constexpr char kEndOfText = 26;
// Enough of a long line for its first 255 characters after tab expansion.
constexpr std::size_t kKeptWhileReading = 2048;

// Half of the spare width goes in front and resize fills up the rest: 18 characters in 78 columns
// get 30 blanks on either side. A text wider than the line is cut at its right end.
std::string Centred(std::string_view text, int width) {
  const int pad = std::max(0, (width - static_cast<int>(text.size())) / 2);
  std::string line(static_cast<std::size_t>(pad), ' ');
  line += text;
  line.resize(static_cast<std::size_t>(width), ' ');
  return line;
}

std::string KeyHint() {
  std::string hint = "<ESC>,";
  hint += "\x18\x19\x1A\x1B";
  hint += ",home,end,pgdn,pgup,N(ew) ";
  return hint;
}

// The stop is reckoned from the expanded output, so earlier tabs count at their full width: after
// "ab" a tab adds 6 blanks, after 8 characters it adds 8.
std::string ExpandTabs(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\t')
      out.append(8 - out.size() % 8, ' ');
    else
      out += c;
  }
  return out;
}

bool IsFunctionKey(plat::Key key) {
  for (int n = 1; n <= 10; ++n)
    if (key == keys::F(n)) return true;
  return false;
}

}  // namespace

const std::string& FileView::Line(int n) const {
  static const std::string kEmpty;
  if (n < 1 || n > static_cast<int>(lines_.size())) return kEmpty;
  return lines_[static_cast<std::size_t>(n - 1)];
}

bool FileView::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  lines_.clear();
  int read = 0;
  std::string line;
  const auto endLine = [&] {
    // Expansion comes before the cut, so the limit counts columns on the screen and not characters
    // in the file.
    lines_.push_back(ExpandTabs(line).substr(0, kMaxLineLength));
    line.clear();
    ++read;
  };
  // Line ends: CR LF, CR or LF; Ctrl-Z ends a DOS text.
  bool afterCr = false;
  char c = 0;
  while (read < kMaxLines && in.get(c) && c != kEndOfText) {
    // Taken before afterCr is updated. The CR has already ended the line, so its LF is skipped: CR
    // LF CR LF gives two lines, and so does LF LF.
    const bool lfOfCrLf = c == '\n' && afterCr;
    afterCr = c == '\r';
    if (lfOfCrLf) continue;
    if (c == '\r' || c == '\n') {
      endLine();
    } else if (line.size() < kKeptWhileReading) {
      line += c;
    }
  }
  // A last line without a line end still counts, while a text that closes with one gets no extra
  // empty line.
  if (!line.empty() && read < kMaxLines) endLine();
  total_ = read + 1;
  if (static_cast<int>(lines_.size()) < kMinStored) lines_.resize(kMinStored);
  top_ = 1;
  left_ = 1;
  return true;
}

// Esc, an empty name and a name that does not exist give up the question. Something that exists
// but cannot be loaded, such as a folder, shows "Bad file name" and asks again.
FileView::Ask FileView::AskAndLoad(plat::Screen& screen, plat::Keyboard& keyboard,
                                   std::uint8_t highlight) {
  const plat::Rect inner{kViewRect.left + 1, kViewRect.top + 1, kViewRect.right - 1,
                         kViewRect.bottom - 1};
  const auto clear = [&] {
    screen.FillRect(inner, ' ', kViewAttr);
    screen.WriteAt(inner.top + kBottomRow - 1, inner.left, Centred("file name or <ESC>", kInnerWidth),
                   highlight);
  };
  clear();
  for (;;) {
    tui::InputFieldOptions field;
    field.row = 14;
    field.col = 2;
    field.prompt = "file > ";
    field.width = 20;
    field.maxLength = 255;  // Linux paths outgrow the old 20 characters
    field.promptAttr = kViewAttr;
    field.fieldAttr = kViewAttr;
    const tui::InputResult answer = tui::EditLine(screen, keyboard, field, "");
    if (answer.escaped || answer.text.empty()) return Ask::kAbandoned;
    std::filesystem::path file(answer.text);
    if (file.is_relative()) file = folder_ / file;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return Ask::kAbandoned;
    screen.FillRect(inner, ' ', kViewAttr);
    screen.WriteAt(inner.top + 2, inner.left, "reading ... ", kViewAttr);
    screen.Flush();
    if (std::filesystem::is_regular_file(file, error) && Load(file)) {
      screen.WriteAt(inner.top + 2, inner.left, std::string(13, ' '), kViewAttr);
      return Ask::kLoaded;
    }
    clear();
    screen.WriteAt(inner.top + 2, inner.left + 2, "Bad file name", kViewAttr);
  }
}

bool FileView::HandleKey(plat::Key key) {
  if (key == keys::kEsc || IsFunctionKey(key)) return false;
  if (key == keys::kUp) {
    if (top_ > 1) --top_;
  } else if (key == keys::kDown) {
    if (top_ < total_ - kRowsShown) ++top_;
  } else if (key == keys::kPgUp) {
    top_ = top_ > kRowsShown ? top_ - kRowsShown : 1;
  } else if (key == keys::kPgDn) {
    // A whole page is added only while that stays short of the last start: with total_ 26, top_ 5
    // goes to 15, but 6 goes to 16. Ten lines or fewer stay at 1.
    if (top_ < total_ - 2 * kRowsShown)
      top_ += kRowsShown;
    else
      top_ = kRowsShown < total_ ? total_ - kRowsShown : 1;
  } else if (key == keys::kHome) {
    top_ = 1;
    left_ = 1;
  } else if (key == keys::kEnd) {
    top_ = kRowsShown < total_ ? total_ - kRowsShown : 1;
    left_ = 1;
  } else if (key == keys::kLeft) {
    if (left_ > 1) --left_;
  } else if (key == keys::kRight) {
    if (left_ < kMaxLeftColumn) ++left_;
  }
  return true;
}

void FileView::Draw(plat::Screen& screen, std::uint8_t highlight) const {
  const int left = kViewRect.left + 1;
  for (int r = 0; r < kRowsShown; ++r) {
    const std::string& line = Line(top_ + r);
    std::string shown =
        static_cast<int>(line.size()) >= left_ ? line.substr(static_cast<std::size_t>(left_ - 1)) : "";
    // Cuts a long line at the frame and pads a short one, so that the blanks cover what the row
    // showed before.
    shown.resize(kInnerWidth, ' ');
    screen.WriteAt(kViewRect.top + 1 + r, left, shown, kViewAttr);
  }
  screen.WriteAt(kViewRect.top + kBottomRow, left, Centred(KeyHint(), kInnerWidth), highlight);
}

void FileView::Run(plat::Screen& screen, plat::Keyboard& keyboard, std::uint8_t highlight) {
  const plat::CursorState cursor = screen.Cursor();
  tui::PopupStyle style;
  // Only the border takes $04; the header is in the window's own $0F.
  style.frameAttr = kFrameAttr;
  style.headerAttr = kViewAttr;
  style.fillAttr = kViewAttr;
  tui::PopupWindow window(screen, kViewRect, "view - F5", style);
  if (!loaded_) loaded_ = AskAndLoad(screen, keyboard, highlight) == Ask::kLoaded;
  screen.HideCursor();
  while (loaded_) {
    Draw(screen, highlight);
    screen.Flush();
    const plat::Key key = keyboard.ReadKey();
    // Tested ahead of HandleKey, which would take N as a key without effect. The old text is
    // dropped before the question, so giving up there also ends the view.
    if (key == plat::Key::Char('N') || key == plat::Key::Char('n')) {
      lines_.clear();
      total_ = 0;
      loaded_ = AskAndLoad(screen, keyboard, highlight) == Ask::kLoaded;
      screen.HideCursor();
      continue;
    }
    if (!HandleKey(key)) break;
  }
  if (!loaded_) lines_.clear();
  window.Close();
  screen.SetCursor(cursor.row, cursor.col);
  if (cursor.visible) screen.ShowCursor();
  screen.Flush();
}

}  // namespace zev
