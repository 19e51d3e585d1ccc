/*
 * Asks for a log file once, then appends typed lines to it and shows them scrolling in a small
 * popup window. Run drives it: while no file is open it calls AskAndOpen and writes the date line,
 * and then TypeLines reads and stores lines until Esc. The open file_ is the state that decides
 * between asking and going on. On the way out Run keeps a picture of the window in shown_, which
 * the next Run puts back.
 */
#include "screen/log_window.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "textui/input_field.h"
#include "textui/popup_window.h"

namespace zev {
namespace {

namespace keys = plat::keys;

constexpr plat::Rect kLogRect{1, 19, 80, 25};
constexpr plat::Rect kLogInner{2, 20, 79, 24};
constexpr std::uint8_t kWindowAttr = 0x0F;  // window, frame and header
constexpr std::uint8_t kTextAttr = 0x07;    // the prompts and what is typed
constexpr std::string_view kExistsQuestion =
    "File exists :  A - to append, R - to rewrite, N - new file ";

std::string Centred(std::string_view text, int width) {
  const int pad = std::max(0, (width - static_cast<int>(text.size())) / 2);
  std::string line(static_cast<std::size_t>(pad), ' ');
  line += text;
  line.resize(static_cast<std::size_t>(width), ' ');
  return line;
}

// An escaped input gives an empty name as well as the flag, and AskAndOpen treats both as a
// cancel.
std::string AskName(plat::Screen& screen, plat::Keyboard& keyboard, int maxLength, bool& escaped) {
  tui::InputFieldOptions field;
  field.row = 20;
  field.col = 2;
  field.prompt = "File to open > ";
  field.width = 62;
  field.maxLength = maxLength;
  field.promptAttr = kTextAttr;
  field.fieldAttr = kTextAttr;
  const tui::InputResult answer = tui::EditLine(screen, keyboard, field, "");
  escaped = answer.escaped;
  return answer.escaped ? std::string() : answer.text;
}

// A, R or N; any other key is asked again.
char AskExisting(plat::Screen& screen, plat::Keyboard& keyboard) {
  screen.WriteAt(21, 2, kExistsQuestion, kTextAttr);
  for (;;) {
    screen.Flush();
    const plat::Key key = keyboard.ReadKey();
    // Extended keys are passed over before their code is looked at, so none of them can be
    // mistaken for a letter.
    if (key.Extended()) continue;
    const char c = static_cast<char>(std::toupper(key.code));
    if (c == 'A' || c == 'R' || c == 'N') return c;
  }
}

}  // namespace

std::string LogHeaderLine(const plat::DateTime& when) {
  return " file accessed on " + std::to_string(when.month) + "-" + std::to_string(when.day) + "-" +
         std::to_string(when.year) + "   " + std::to_string(when.hour) + ":" +
         std::to_string(when.minute) + ":" + std::to_string(when.second);
}

LogWindow::Opened LogWindow::AskAndOpen(plat::Screen& screen, plat::Keyboard& keyboard,
                                        std::uint8_t highlight, std::string& error) {
  screen.WriteAt(kLogInner.bottom, kLogInner.left, Centred("Filename or <ESC>", 77), highlight);
  int maxLength = 62;
  for (;;) {
    bool escaped = false;
    const std::string typed = AskName(screen, keyboard, maxLength, escaped);
    if (escaped || typed.empty()) return Opened::kCancelled;
    std::filesystem::path file(typed);
    if (file.is_relative()) file = folder_ / file;
    std::error_code exists;
    // Truncating is the mode for a new file and for R; only the answer A changes it.
    plat::OutputMode mode = plat::OutputMode::kTruncate;
    if (std::filesystem::exists(file, exists)) {
      const char choice = AskExisting(screen, keyboard);
      if (choice == 'N') {
        // Another name; it is asked about in turn when it exists too, so a
        // "new" file never overwrites one unasked.
        screen.FillRect(kLogInner, ' ', kWindowAttr);
        // The first name may have 62 characters and one given after N up to 78, though the field
        // stays 62 columns wide.
        maxLength = 78;
        continue;
      }
      if (choice == 'A') mode = plat::OutputMode::kAppend;
    }
    // Never waits: a FIFO nobody reads is refused.
    if (!file_.Open(file, mode)) {
      error = "Cannot open log file " + file.string() + ": " + std::strerror(errno);
      return Opened::kFailed;
    }
    // Set only after a successful open, with a relative name already joined to folder_, so a
    // cancel or a failure leaves the earlier name standing.
    name_ = file;
    return Opened::kOpen;
  }
}

// The hint takes row 20 of the screen, typing happens on row 24, and rows 21 to 23 hold the last
// three lines. Enter on an empty field writes an empty line to the file; Esc is what ends the
// loop.
void LogWindow::TypeLines(plat::Screen& screen, plat::Keyboard& keyboard, std::uint8_t highlight) {
  screen.WriteAt(kLogInner.top, kLogInner.left, Centred("<CR> to add line, <ESC> to leave", 78),
                 highlight);
  const plat::Rect previous = screen.Window();
  screen.SetWindow(kLogInner);
  for (;;) {
    tui::InputFieldOptions field;
    field.row = kLogInner.bottom;
    field.col = kLogInner.left;
    field.prompt = ">";
    field.width = 75;
    field.maxLength = 75;
    field.promptAttr = kTextAttr;
    field.fieldAttr = kTextAttr;
    const tui::InputResult answer = tui::EditLine(screen, keyboard, field, "");
    if (answer.escaped) break;
    file_.Write(answer.text + "\n");
    // Flushed line by line, so a note does not wait in the file's buffer while the next one is
    // typed.
    file_.Flush();
    // The typed lines move up under the hint row.
    const plat::SavedRect moved =
        screen.Save({kLogInner.left, kLogInner.top + 2, kLogInner.right, kLogInner.bottom});
    // Rows 22 to 24 are saved and put back one row higher, at 21 to 23, which overwrites the
    // oldest line. This has to come before row 24 is blanked, or the new line would be lost from
    // view.
    plat::SavedRect up = moved;
    up.rect.top -= 1;
    up.rect.bottom -= 1;
    screen.Restore(up);
    screen.WriteAt(kLogInner.bottom, kLogInner.left, std::string(78, ' '), kWindowAttr);
  }
  screen.SetWindow(previous);
}

std::string LogWindow::Run(plat::Screen& screen, plat::Keyboard& keyboard, std::uint8_t highlight) {
  const plat::CursorState cursor = screen.Cursor();
  tui::PopupStyle style;
  style.frameAttr = kWindowAttr;
  style.headerAttr = kWindowAttr;
  style.fillAttr = kWindowAttr;
  tui::PopupWindow window(screen, kLogRect, "log file", style);
  // Shown again as it was left: the lines typed last time stay in view.
  if (IsOpen() && !shown_.cells.empty()) screen.Restore(shown_);
  std::string error;
  if (!IsOpen()) {
    // A cancel leaves error empty and a failed open fills it, so the caller can tell them apart by
    // the text alone.
    if (AskAndOpen(screen, keyboard, highlight, error) != Opened::kOpen) {
      window.Close();
      screen.SetCursor(cursor.row, cursor.col);
      return error;
    }
    // Wipes the name question and its hint. The date line is written on this path only, so showing
    // an open log again adds no second one.
    window.Clear();
    file_.Write(LogHeaderLine(clock_.LocalDateTime()) + "\n");
    file_.Flush();
  }
  TypeLines(screen, keyboard, highlight);
  // Must be taken while the window is still on the screen, thus before Close.
  shown_ = screen.Save(kLogRect);
  window.Close();
  screen.SetCursor(cursor.row, cursor.col);
  if (cursor.visible) screen.ShowCursor();
  screen.Flush();
  return error;
}

void LogWindow::Close() {
  // name_ and shown_ keep their values, but Run ignores shown_ as long as no file is open.
  file_.Close();
}

}  // namespace zev
