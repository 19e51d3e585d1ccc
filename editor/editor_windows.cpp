// The window pool and the window operations: open, split, close, next,
// previous, resize, and moving a window's cursor to a stored position.
#include <algorithm>

#include "editor/editor.h"
#include "editor/plain_load.h"

namespace tarn {
namespace {

// Windows form a closed ring, so even a single window has itself as next and prev. The old
// neighbour after->next must be relinked before after->next is overwritten, or the way to it is
// lost.
void LinkWindowAfter(EditWindow* after, EditWindow* window) {
  window->prev = after;
  window->next = after->next;
  after->next->prev = window;
  after->next = window;
}

}  // namespace

// The first text line is obtained before a window leaves the pool, so every nullptr return leaves
// the pool, the ring and CurrentWindow as they were. Rows are taken as given: making room among
// the other windows is the caller's job, as SplitForNewWindow does.
EditWindow* Editor::OpenWindow(int topRow, int rows, const std::string& fileName) {
  if (WindowPool == nullptr || openWindows_ >= kMaxWindows) return nullptr;
  TextLine* line = NewLine(0);
  if (line == nullptr) return nullptr;
  EditWindow* window = WindowPool;
  // Free windows are chained through next, so the pool head must move on before the reset below
  // wipes that link.
  WindowPool = window->next;
  *window = EditWindow{};
  window->SetTopRow(topRow);
  // Both rows belong to the window: topRow 5 with 4 rows gives bottomRow 8.
  window->bottomRow = topRow + rows - 1;
  window->fileName = fileName;
  window->insertMode = Config.insertMode;
  window->autoIndent = Config.autoIndent;
  window->fixedTabs = Config.fixedTabs;
  window->topLine = line;
  window->currentLine = line;
  window->count = {true, line, 1, 0};
  window->fileId = nextFileId_;
  // After 32766 the ids start again at 0. Windows with equal ids count as showing the same text,
  // which decides whether closing one frees it.
  nextFileId_ = (nextFileId_ + 1) % 32767;
  if (FirstWindow == nullptr) {
    QuitEditor = false;
    window->next = window;
    window->prev = window;
    FirstWindow = window;
  } else {
    // The new window follows the current one, so that ring order matches the order down the
    // screen. With no current window it goes after FirstWindow->prev, the last in the ring.
    LinkWindowAfter(CurrentWindow != nullptr ? CurrentWindow : FirstWindow->prev, window);
  }
  CurrentWindow = window;
  ++openWindows_;
  RedrawNeeded = true;
  return window;
}

// Halves the current window if it spans six rows, else the first other window that does. If none
// does, the current one stays chosen and fails the size test: 5 / 2 gives 2. Needs a current
// window.
bool Editor::SplitForNewWindow() {
  auto spans6 = [](const EditWindow& w) { return w.bottomRow - w.topRow >= 5; };
  EditWindow* chosen = CurrentWindow;
  if (!spans6(*chosen)) {
    ForEachWindow([&](EditWindow& window) {
      if (chosen == CurrentWindow && spans6(window)) chosen = &window;
    });
  }
  const int rows = chosen->bottomRow - chosen->topRow + 1;
  // The odd row stays with the upper window: of 11 rows in 10..20, the new one gets 5, rows
  // 16..20, and the old one keeps 10..15.
  const int half = rows / 2;
  if (half <= 2) {
    ShowError(msg::kWindowTooSmall);
    return false;
  }
  EditWindow* const current = CurrentWindow;
  // OpenWindow links behind CurrentWindow, so the chosen window has to be current for the new one
  // to follow it in the ring. A failure puts the former current window back.
  CurrentWindow = chosen;
  EditWindow* window = OpenWindow(chosen->bottomRow - half + 1, half, "NONAME.ASM");
  if (window == nullptr) {
    CurrentWindow = current;
    // A new window's first line that found no room has been reported.
    if (!ErrorShown) ShowError(msg::kNoMoreWindows);
    return false;
  }
  // Shrinks only now, so a failed open costs the chosen window no rows.
  chosen->bottomRow -= half;
  KeepCursorOnScreen(*chosen);
  return true;
}

// Neither unlinks the window from the ring nor frees its text. The caller must have done the first
// and saved topLine for the second.
void Editor::ReturnToPool(EditWindow* window) {
  window->topLine = nullptr;
  window->currentLine = nullptr;
  window->next = WindowPool;
  window->prev = nullptr;
  WindowPool = window;
  --openWindows_;
}

// Closes without asking about unsaved changes. The rows go to the window above, or to the one
// below when the first window closes, and the text is freed only if no other window has the same
// fileId.
void Editor::CloseWindow(EditWindow* window) {
  if (window == nullptr) return;
  bool shared = false;
  ForEachWindow([&](EditWindow& other) {
    if (&other != window && other.fileId == window->fileId) shared = true;
  });
  // Saved here because ReturnToPool clears topLine before the text is freed.
  TextLine* text = window->topLine;
  if (window->next == window) {
    FirstWindow = nullptr;
    CurrentWindow = nullptr;
    // With the last window gone the editor is told to quit; OpenWindow takes this back when it
    // opens a first window.
    QuitEditor = true;
  } else {
    EditWindow* heir = nullptr;
    if (window == FirstWindow) {
      heir = window->next;
      heir->SetTopRow(window->topRow);
      FirstWindow = heir;
    } else {
      heir = window->prev;
      heir->bottomRow = window->bottomRow;
    }
    // For the first window prev wraps round to the last one, so the new current window need not be
    // the heir that got the rows.
    CurrentWindow = window->prev;
    window->prev->next = window->next;
    window->next->prev = window->prev;
    KeepCursorOnScreen(*heir);
  }
  ReturnToPool(window);
  if (!shared) FreeText(text);
  RedrawNeeded = true;
}

// Makes the window show the other's text from that window's top line, giving up its own. Sharing
// is tested before fileId changes, since afterwards the old text could no longer be matched to
// other windows.
void Editor::AttachToText(EditWindow& window, const EditWindow& other) {
  if (&window == &other) return;
  bool shared = false;
  ForEachWindow([&](EditWindow& w) {
    if (&w != &window && w.fileId == window.fileId) shared = true;
  });
  TextLine* old = window.topLine;
  window.fileId = other.fileId;
  window.fileName = other.fileName;
  window.modified = other.modified;
  window.topLine = other.topLine;
  window.currentLine = other.topLine;
  // The other window's top line may be anywhere in the text, so its number is not known here.
  window.count.known = false;
  window.cursorRow = 1;
  window.cursorCol = 1;
  window.leftCol = 1;
  if (!shared) FreeText(old);
  TakeSnapshot();
  RedrawNeeded = true;
}

void Editor::NextWindow() {
  if (CurrentWindow != nullptr) CurrentWindow = CurrentWindow->next;
}

void Editor::PreviousWindow() {
  if (CurrentWindow != nullptr) CurrentWindow = CurrentWindow->prev;
}

// Moves one border a row per key until Enter or Esc; both keep the sizes reached, as each step is
// applied at once.
void Editor::ResizeWindows() {
  if (openWindows_ < 2) {
    ShowError(msg::kOnlyOneWindow);
    return;
  }
  // The border below the current window, or above it for the last one.
  const bool last = CurrentWindow->next == FirstWindow;
  EditWindow* upper = last ? CurrentWindow->prev : CurrentWindow;
  EditWindow* lower = upper->next;
  for (;;) {
    ShowMessage(MessageText(msg::kResizeWindow));
    RedrawAll();
    ShowScreen();
    const plat::Key key = ReadKey();
    if (key == plat::keys::kEnter || key == plat::keys::kEsc) break;
    int move = 0;
    if (key == plat::keys::kUp) move = -1;
    if (key == plat::keys::kDown) move = 1;
    if (move == 0) continue;
    const int upperRows = upper->TextRows() + move;
    const int lowerRows = lower->TextRows() - move;
    // Both windows keep at least two text rows; a step that would leave one is ignored.
    if (upperRows < 2 || lowerRows < 2) continue;
    upper->bottomRow += move;
    lower->SetTopRow(lower->topRow + move);
    KeepCursorOnScreen(*upper);
    KeepCursorOnScreen(*lower);
  }
  ClearPromptLine();
  RedrawNeeded = true;
}

// Identifies the text by walking from the stored line to its first line and comparing that with
// each window's. The current window wins when several show the text, so the user is not moved
// without need.
bool Editor::GoToPosition(TextPosition position) {
  if (position.line == nullptr) {
    ShowError(msg::kMarkerNotSet);
    return false;
  }
  const TextLine* first = FirstLineFrom(position.line);
  EditWindow* found = nullptr;
  if (CurrentWindow != nullptr && FirstLineOf(*CurrentWindow) == first) found = CurrentWindow;
  ForEachWindow([&](EditWindow& window) {
    if (found == nullptr && FirstLineOf(window) == first) found = &window;
  });
  if (found == nullptr) {
    ShowError(msg::kMarkerNotFound);
    return false;
  }
  CurrentWindow = found;
  EditWindow& window = *found;
  // On screen: step the cursor there, keeping the line count.
  int row = 0;
  const TextLine* line = window.topLine;
  for (int r = 1; r <= window.TextRows() && line != nullptr; ++r, line = line->next) {
    if (line == position.line) row = r;
  }
  if (row > 0) {
    while (window.cursorRow > row) StepUp(window), --window.cursorRow;
    while (window.cursorRow < row) StepDown(window), ++window.cursorRow;
  } else {
    // Off screen the line becomes the top row. JumpTo gives up the line count unless this is the
    // text's first line.
    window.topLine = position.line;
    JumpTo(window, position.line);
    window.cursorRow = 1;
  }
  window.cursorCol = std::clamp(position.col, 1, kMaxLineChars);
  RedrawNeeded = true;
  return true;
}

void Editor::KeepCursorOnScreen(EditWindow& window) {
  if (window.currentLine == nullptr) return;
  if (window.topLine == nullptr) window.topLine = window.currentLine;
  const int rows = std::max(window.TextRows(), 1);
  const TextLine* line = window.topLine;
  for (int r = 1; r <= rows && line != nullptr; ++r, line = line->next) {
    if (line == window.currentLine) {
      window.cursorRow = r;
      return;
    }
  }
  // Off screen: the cursor's line goes to the last text row.
  TextLine* top = window.currentLine;
  int row = 1;
  while (row < rows && top->prev != nullptr) top = top->prev, ++row;
  window.topLine = top;
  window.cursorRow = row;
}

void Editor::KeepCursorsOnScreen() {
  ForEachWindow([&](EditWindow& window) { KeepCursorOnScreen(window); });
}

// Moves the line only; cursorRow is left to the caller. A count that belongs to this line is
// carried along, two characters being added for the line end: from start 0, a line of 10 puts the
// next at 12.
void Editor::StepDown(EditWindow& window) {
  TextLine* line = window.currentLine;
  if (line == nullptr || line->next == nullptr) return;
  EditWindow::LineCount& count = window.count;
  if (count.known && count.line == line) {
    count.lineStart += LineLength(line) + 2;
    ++count.number;
    count.line = line->next;
  } else {
    count.known = false;
  }
  window.currentLine = line->next;
}

void Editor::StepUp(EditWindow& window) {
  TextLine* line = window.currentLine;
  if (line == nullptr || line->prev == nullptr) return;
  EditWindow::LineCount& count = window.count;
  if (count.known && count.line == line) {
    // Going up subtracts the length of the line being entered, not the one being left, which
    // exactly undoes StepDown.
    count.lineStart -= LineLength(line->prev) + 2;
    --count.number;
    count.line = line->prev;
  } else {
    count.known = false;
  }
  window.currentLine = line->prev;
}

// Only the first line's number is known without walking the text. The line must not be null, and
// topLine and cursorRow are left to the caller.
void Editor::JumpTo(EditWindow& window, TextLine* line) {
  window.currentLine = line;
  if (line->prev == nullptr) {
    window.count = {true, line, 1, 0};
  } else {
    window.count.known = false;
  }
}

// Walks from the first line, so the count is exact afterwards. A number past the end stops at the
// last line, one below 1 at the first.
void Editor::ShowLineNumber(long n) {
  if (CurrentWindow == nullptr) return;
  EditWindow& window = *CurrentWindow;
  TextLine* line = FirstLineOf(window);
  long number = 1;
  long start = 0;
  while (number < n && line->next != nullptr) {
    start += LineLength(line) + 2;
    line = line->next;
    ++number;
  }
  window.currentLine = line;
  window.count = {true, line, number, start};
  window.topLine = line;
  window.cursorRow = 1;
  for (int back = 0; n > 2 && back < 2 && window.topLine->prev != nullptr; ++back) {
    window.topLine = window.topLine->prev;
    ++window.cursorRow;
  }
  KeepCursorOnScreen(window);
  TakeSnapshot();
  RedrawNeeded = true;
}

// Keeps at least three rows for the editor. The last window, found as FirstWindow->prev, absorbs
// the change and never ends above its second text row.
void Editor::SetEditorLastRow(int row) {
  row = std::clamp(row, EditorFirstRow + 2, plat::kScreenRows - 1);
  EditorLastRow = row;
  if (FirstWindow != nullptr) {
    EditWindow* last = FirstWindow->prev;
    last->bottomRow = std::max(row, last->firstTextRow + 1);
    KeepCursorOnScreen(*last);
  }
  RedrawNeeded = true;
}

void Editor::SetEditorFirstRow(int row) {
  row = std::clamp(row, 2, EditorLastRow - 2);
  EditorFirstRow = row;
  if (FirstWindow != nullptr) {
    // The first window keeps at least three rows, even if it then starts above the requested row.
    FirstWindow->SetTopRow(std::min(row, FirstWindow->bottomRow - 2));
    KeepCursorOnScreen(*FirstWindow);
  }
  RedrawNeeded = true;
}

// ---- The add-window command.

bool Editor::LoadIntoCurrentWindow(const std::string& name) {
  // The first extension that returns a value decides, even when that value is false; only nullopt
  // passes the name on.
  for (EditorExtension* extension : extensions_) {
    if (std::optional<bool> loaded = extension->LoadIntoWindow(*this, name)) return *loaded;
  }
  return PlainLoad(*this, name);
}

// The window the add-window command loads into: a split of the current
// one, the start-up window, or the first window when it is to be reused.
bool Editor::OpenWindowToAdd() {
  if (openWindows_ >= kMaxWindows) {
    ShowError(msg::kNoMoreWindows);
    return false;
  }
  const bool intoFirst = loadIntoFirst_ && openWindows_ == 1;
  // The permission to reuse the first window is used up here, whether or not it applied.
  loadIntoFirst_ = false;
  if (openWindows_ == 0) {
    return OpenWindow(EditorFirstRow, EditorLastRow - EditorFirstRow + 1, "NONAME.ASM") != nullptr;
  }
  return intoFirst || SplitForNewWindow();
}

// The window to load into must already be current, since a failed load closes CurrentWindow. The
// name is remembered for the next prompt even then.
void Editor::LoadAddedWindow(const std::string& name) {
  Prompts.addWindow = name.substr(0, 80);
  if (!LoadIntoCurrentWindow(name)) {
    CloseWindow(CurrentWindow);
    return;
  }
  KeepCursorOnScreen(*CurrentWindow);
  SnapshotAfterCommand();
}

void Editor::AddWindowCommand() {
  if (!OpenWindowToAdd()) return;
  const std::optional<std::string> name =
      PromptInput(MessageText(msg::kPathnameOfFile), kPathnamePromptWidth, Prompts.addWindow);
  // The window was opened before the question, so a cancelled or empty answer has to close it
  // again.
  if (!name || name->empty()) {
    CloseWindow(CurrentWindow);
    return;
  }
  LoadAddedWindow(*name);
}

void Editor::AddWindowNamed(const std::string& name) {
  if (OpenWindowToAdd()) LoadAddedWindow(name);
}

// Uses the same text and width as the prompt in AddWindowCommand, so the two limits agree.
std::size_t Editor::PathnamePromptChars() const {
  return static_cast<std::size_t>(
      PromptFieldChars(MessageText(msg::kPathnameOfFile), kPathnamePromptWidth));
}

}  // namespace tarn
