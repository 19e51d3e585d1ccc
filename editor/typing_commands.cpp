// Typing: characters, tabs, literal keys, new lines, and the two restore
// commands (a deleted line, the line as the cursor found it).
#include <algorithm>
#include <cstring>

#include "editor/core_commands.h"
#include "editor/editor.h"

namespace tarn {
namespace {

// Splits the current line at the cursor: the rest goes to a new line below,
// indented under the first character of the line when auto indent is on.
// Returns the new line's cursor column, 0 when the split failed.
int SplitAtCursor(Editor& editor) {
  EditWindow& w = *editor.CurrentWindow;
  TextLine* line = w.currentLine;
  // The cursor may stand beyond the buffer; the clamp then gives a column past the text, so the
  // tail is empty.
  const int c = std::min(w.cursorCol, line->capacity + 1);
  const int length = LineLength(line);
  // With length 10 and the cursor at 4 the tail is 7 characters, columns 4 to 10.
  const int tail = length >= c ? length - c + 1 : 0;
  int indent = 0;
  if (w.autoIndent) {
    // Only text left of the cursor sets the indent. With the cursor still in the leading blanks it
    // stays 0, and the tail brings its remaining blanks along.
    for (int col = 1; col < c && col <= length; ++col) {
      if (line->At(col) != ' ') {
        indent = col - 1;
        break;
      }
    }
  }
  // Allocated before the old line is touched, so a failure leaves the text unchanged.
  TextLine* fresh = editor.NewLine(indent + tail);
  if (fresh == nullptr) return 0;
  if (tail > 0) {
    std::memcpy(&fresh->At(indent + 1), &line->At(c), static_cast<std::size_t>(tail));
    std::memset(&line->At(c), ' ', static_cast<std::size_t>(line->capacity - c + 1));
  }
  editor.LinkAfter(line, fresh);
  // The last argument is the shift the tail has undergone: with c 10 and indent 4 it is -5, taking
  // column 10 to column 5.
  editor.CarryPositions(line, c, fresh, indent - c + 1);
  editor.RefreshBlockFlag(line);
  editor.RefreshBlockFlag(fresh);
  editor.TextChanged();
  return indent + 1;
}

void CursorToNextLine(Editor& editor, int col) {
  EditWindow& w = *editor.CurrentWindow;
  editor.StepDown(w);
  // On the bottom row the window scrolls by one line and the row number stays. Callers make sure
  // that a line below exists.
  if (w.cursorRow >= w.TextRows()) {
    w.topLine = w.topLine->next;
  } else {
    ++w.cursorRow;
  }
  w.cursorCol = col;
}

// Skips the rest of a word at from, then the blanks behind it, so the result is right of from or
// 0. Over "ab  cd", from 1 gives 5.
int NextWordAbove(const TextLine* above, int from) {
  const int length = LineLength(above);
  int col = from;
  while (col <= length && above->At(col) != ' ') ++col;
  while (col <= length && above->At(col) == ' ') ++col;
  return col <= length ? col : 0;
}

// The first word not in column 1 of the next non-blank line below.
int WordBelow(const TextLine* line) {
  const TextLine* below = line->next;
  while (below != nullptr && IsBlankLine(below)) below = below->next;
  if (below == nullptr) return 0;
  const int length = LineLength(below);
  // A word in column 1 is skipped as a whole: "ab cd" gives 4, while a line indented by four
  // blanks gives 5.
  int col = 1;
  while (col <= length && below->At(col) != ' ') ++col;
  while (col <= length && below->At(col) == ' ') ++col;
  return col <= length ? col : 0;
}

// Opens count blanks at the cursor when text lies at or after it.
bool PushTextRight(Editor& editor, int count) {
  EditWindow& w = *editor.CurrentWindow;
  TextLine& line = *w.currentLine;
  const int length = LineLength(&line);
  // Having nothing to push counts as success, so callers go on to move the cursor.
  if (count <= 0 || w.cursorCol > length) return true;
  if (!editor.EnsureRoom(line, length + count)) return false;
  editor.InsertBlanks(line, w.cursorCol, count);
  editor.TextChanged();
  return true;
}

}  // namespace

void Editor::TypeChar(uint8_t ch) {
  EditWindow& w = *CurrentWindow;
  TextLine& line = *w.currentLine;
  const int c = w.cursorCol;
  if (c >= kMaxLineChars) return;
  if (w.insertMode) {
    // In insert mode b is the column the text's last character has after the shift: length 10
    // gives 11. With the cursor at or beyond the capacity, its own column decides instead.
    const int b = c < line.capacity ? LineLength(&line) + 1 : c;
    if (b >= line.capacity && !EnsureRoom(line, b + 1)) return;
    InsertBlanks(line, c, 1);
  } else if (c + 1 >= line.capacity && !EnsureRoom(line, c + 1)) {
    return;
  }
  // Reached only once room is assured; an earlier return leaves both the line and the cursor as
  // they were.
  line.At(c) = static_cast<char>(ch);
  ++w.cursorCol;
  TextChanged();
}

namespace core {

void Tab(Editor& editor) {
  EditWindow& w = *editor.CurrentWindow;
  const int c = w.cursorCol;
  if (w.fixedTabs) {
    // At least 1, since the size is a divisor below.
    const int size = std::max<int>(editor.Config.tabSize, 1);
    // With size 8, columns 1 to 8 lead to 9 and column 9 leads to 17; the last stop is column 200,
    // where the test below ends the command.
    const int stop = std::min(((c - 1) / size + 1) * size + 1, kMaxLineChars);
    if (stop <= c || !PushTextRight(editor, stop - c)) return;
    w.cursorCol = stop;
    return;
  }
  const int length = LineLength(w.currentLine);
  if (w.currentLine->prev != nullptr) {
    const int target = NextWordAbove(w.currentLine->prev, c);
    if (target > c) {
      // Overwrite mode moves just the cursor; insert mode takes the text along.
      if (w.insertMode && !PushTextRight(editor, target - c)) return;
      w.cursorCol = std::min(target, kMaxLineChars);
      return;
    }
  }
  // The line below is consulted only when no text lies at or after the cursor, so this move never
  // has to push any.
  if (length >= c) return;
  const int below = WordBelow(w.currentLine);
  if (below > c) w.cursorCol = std::min(below, kMaxLineChars);
}

void Literal(Editor& editor) {
  editor.ShowMessage("^P");
  // The key goes to TypeChar instead of being acted on, so a code such as 27 ends up in the line
  // as a character.
  const plat::Key key = editor.ReadKey();
  editor.ClearPromptLine();
  // An extended key has no character to type.
  if (!key.Extended()) editor.TypeChar(key.code);
}

void NewLine(Editor& editor) {
  EditWindow& w = *editor.CurrentWindow;
  // Overwrite mode normally just steps to column 1 of the next line, but on the last line it
  // splits too, as there is no line to step to.
  if (w.insertMode || w.currentLine->next == nullptr) {
    const int col = SplitAtCursor(editor);
    // Column 0 reports a failed split, and the cursor then stays where it is.
    if (col > 0) CursorToNextLine(editor, col);
  } else {
    CursorToNextLine(editor, 1);
  }
  w.leftCol = 1;
}

void SplitLine(Editor& editor) {
  // Unlike NewLine this leaves the cursor on the upper line, so the returned column is not needed.
  SplitAtCursor(editor);
  editor.CurrentWindow->leftCol = 1;
}

void RestoreDeletedLine(Editor& editor) {
  if (editor.UndoLimit == 0 || editor.DeletedLines.empty()) return;
  EditWindow& w = *editor.CurrentWindow;
  TextLine* restored = editor.DeletedLines.back();
  TextLine* current = w.currentLine;
  // A text of one blank line receives the characters themselves; linking the restored line in
  // would leave that blank line behind below it.
  const bool singleBlank = current->prev == nullptr && current->next == nullptr &&
                           IsBlankLine(current);
  if (singleBlank) {
    const int length = LineLength(restored);
    if (length > 0 && !editor.EnsureRoom(*current, length)) return;
    // Popped only after room is assured, so a failure keeps the line available for another try.
    editor.DeletedLines.pop_back();
    std::memcpy(&current->At(1), &restored->At(1), static_cast<std::size_t>(length));
    editor.Memory.Free(restored);
  } else {
    editor.DeletedLines.pop_back();
    // The line object itself goes back into the chain, so its old flags and link are cleared
    // first.
    restored->flags = 0;
    restored->next = nullptr;
    if (current->prev != nullptr) {
      editor.LinkAfter(current->prev, restored);
    } else {
      // With no line above to link after, the restored line becomes the first of the text.
      restored->next = current;
      current->prev = restored;
    }
    // The restored line takes the current line's number and offset.
    if (w.count.known && w.count.line == current) w.count.line = restored;
    w.currentLine = restored;
    // Otherwise the restored line, now the current one, would sit just above the window.
    if (w.topLine == current) w.topLine = restored;
    editor.RefreshBlockFlag(restored);
  }
  editor.TextChanged();
}

void RestoreLine(Editor& editor) {
  LineSnapshot& snap = editor.LineSnapshot;
  EditWindow& w = *editor.CurrentWindow;
  TextLine* line = w.currentLine;
  // The snapshot applies only while the cursor is still on the line it was taken from.
  if (!snap.taken || snap.source != line) return;
  bool blockMoved = false;
  auto restoreEnd = [&](TextPosition& end, const std::optional<TextPosition>& saved) {
    // An end with no saved position is left where it is now.
    if (!saved) return;
    if (end != *saved) blockMoved = true;
    end = {line, saved->col};
  };
  restoreEnd(editor.BlockBegin, snap.blockBegin);
  restoreEnd(editor.BlockEnd, snap.blockEnd);
  // The snapshot's line had no marker, so markers pointing here now are dropped.
  if ((snap.flags & kLineHasMarker) == 0) {
    for (TextPosition& marker : editor.TextMarkers) {
      if (marker.line == line) marker = {};
    }
  }
  // The line may have grown since the snapshot. All of it is blanked first, so nothing typed later
  // survives beyond the copied part.
  const int copy = std::min(line->capacity, kMaxCapacity);
  std::memset(&line->At(1), ' ', static_cast<std::size_t>(line->capacity));
  std::memcpy(&line->At(1), snap.chars.data() + 1, static_cast<std::size_t>(copy));
  // The block bit is kept from the line as it is now, while the marker bit comes from the
  // snapshot.
  line->flags = static_cast<uint16_t>((line->flags & kLineInBlock) | (snap.flags & kLineHasMarker));
  editor.RefreshMarkerFlag(line);
  if (blockMoved) editor.BlockChanged();
  w.cursorCol = snap.cursorCol;
  w.leftCol = 1;
  editor.TextChanged();
  // Called once text, flags and cursor are all back in place.
  editor.SnapshotAfterCommand();
}

}  // namespace core
}  // namespace tarn
