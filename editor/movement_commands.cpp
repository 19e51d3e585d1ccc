// Cursor movement. The view follows the cursor a line at a time when it
// leaves the window at the top or the bottom.
#include <algorithm>

#include "editor/core_commands.h"
#include "editor/editor.h"

namespace tarn::core {
namespace {

// CurrentWindow is dereferenced without a test, so a window must exist before a movement command
// runs.
EditWindow& Current(Editor& editor) { return *editor.CurrentWindow; }

// The column just behind the last character: a line of 10 characters gives 11, an empty line gives
// 1. A full line stays at kMaxLineChars.
int EndColumn(const TextLine* line) { return std::min(LineLength(line) + 1, kMaxLineChars); }

}  // namespace

void CharLeft(Editor& editor) {
  EditWindow& w = Current(editor);
  w.cursorCol = std::max(w.cursorCol - 1, 1);
}

void CharRight(Editor& editor) {
  EditWindow& w = Current(editor);
  w.cursorCol = std::min(w.cursorCol + 1, kMaxLineChars);
}

// Goes to the start of the current word, or of the word before it when already at a start. In "ab
// cd", column 5 leads to 4, and 4 leads to 1. From column 1 it goes to the end of the line above.
void WordLeft(Editor& editor) {
  EditWindow& w = Current(editor);
  const TextLine* line = w.currentLine;
  // The cursor may stand beyond the line's storage, so the scan starts no further right than
  // capacity.
  int col = std::min(w.cursorCol, line->capacity);
  if (w.cursorCol == 1) {
    if (line->prev == nullptr) return;
    LineUp(editor);
    w.cursorCol = EndColumn(w.currentLine);
    return;
  }
  auto word = [line](int c) { return c >= 1 && IsWordChar(static_cast<uint8_t>(line->At(c))); };
  if (word(col) && word(col - 1)) {
    while (word(col - 1)) --col;
  } else {
    --col;
    while (col >= 1 && !word(col)) --col;  // back over the separators
    while (word(col - 1)) --col;           // to the start of that word
    // Only separators stood to the left, so the scan ran down to 0; columns start at 1.
    if (col < 1) col = 1;
  }
  w.cursorCol = col;
}

// Skips the rest of the current word and the separators after it: in "ab cd", column 1 leads to 4.
// From a separator it goes to the next word on the line, or else to column 1 of the next line,
// whatever stands there.
void WordRight(Editor& editor) {
  EditWindow& w = Current(editor);
  const TextLine* line = w.currentLine;
  const int length = LineLength(line);
  int col = std::min(w.cursorCol, line->capacity);
  if (line->next == nullptr && col >= length) return;
  auto word = [line](int c) { return IsWordChar(static_cast<uint8_t>(line->At(c))); };
  if (word(col)) {
    while (col <= line->capacity && word(col)) ++col;
    while (col <= line->capacity && !word(col)) ++col;
    // Running past capacity means no further word follows, so the cursor goes behind the text
    // instead.
    w.cursorCol = col > line->capacity ? EndColumn(line) : std::min(col, kMaxLineChars);
    return;
  }
  while (col <= line->capacity && !word(col)) ++col;
  if (col <= line->capacity) {
    w.cursorCol = std::min(col, kMaxLineChars);
  } else if (line->next != nullptr) {
    LineDown(editor);
    w.cursorCol = 1;
  } else {
    w.cursorCol = EndColumn(line);
  }
}

// currentLine must stay cursorRow - 1 lines below topLine. So either the row changes or, on row 1,
// topLine follows the line just stepped to, which is why the step comes first.
void LineUp(Editor& editor) {
  EditWindow& w = Current(editor);
  if (w.currentLine->prev == nullptr) return;
  editor.StepUp(w);
  if (w.cursorRow == 1) {
    w.topLine = w.currentLine;
  } else {
    --w.cursorRow;
  }
}

void LineDown(Editor& editor) {
  EditWindow& w = Current(editor);
  if (w.currentLine->next == nullptr) return;
  editor.StepDown(w);
  if (w.cursorRow >= w.TextRows()) {
    w.topLine = w.topLine->next;
  } else {
    ++w.cursorRow;
  }
}

// The cursor stays on its text line, so its row grows by one as the view moves back. On the bottom
// row that line would leave the window, so the cursor steps up and keeps its row.
void ScrollViewBack(Editor& editor) {
  EditWindow& w = Current(editor);
  if (w.topLine->prev == nullptr) return;
  w.topLine = w.topLine->prev;
  if (w.cursorRow >= w.TextRows()) {
    editor.StepUp(w);
  } else {
    ++w.cursorRow;
  }
}

void ScrollViewOn(Editor& editor) {
  EditWindow& w = Current(editor);
  // Also covers the step below: on row 1 the current line is topLine, so it has a next line too.
  if (w.topLine->next == nullptr) return;
  w.topLine = w.topLine->next;
  if (w.cursorRow == 1) {
    editor.StepDown(w);
  } else {
    --w.cursorRow;
  }
}

void PageDown(Editor& editor) {
  EditWindow& w = Current(editor);
  // One row less than the window, so a line of the old page stays in view: 20 rows move 19 lines.
  for (int i = 0; i < w.TextRows() - 1; ++i) {
    if (w.topLine->next == nullptr) break;
    w.topLine = w.topLine->next;
    if (w.currentLine->next != nullptr) {
      editor.StepDown(w);
    } else {
      // The cursor is already on the last line; as the view still moves on, that line comes one
      // row higher.
      --w.cursorRow;
    }
  }
  w.cursorRow = std::max(w.cursorRow, 1);
}

void PageUp(Editor& editor) {
  EditWindow& w = Current(editor);
  int remaining = w.TextRows() - 1;
  for (; remaining > 0 && w.topLine->prev != nullptr; --remaining) {
    w.topLine = w.topLine->prev;
    editor.StepUp(w);
  }
  for (; remaining > 0 && w.currentLine->prev != nullptr && w.cursorRow > 1; --remaining) {
    editor.StepUp(w);
    --w.cursorRow;
  }
}

void TextBegin(Editor& editor) {
  EditWindow& w = Current(editor);
  TextLine* first = editor.FirstLineOf(w);
  editor.JumpTo(w, first);
  w.topLine = first;
  w.cursorRow = 1;
  w.cursorCol = 1;
}

void TextEnd(Editor& editor) {
  EditWindow& w = Current(editor);
  // One walk to the last line, counting lines and bytes on the way.
  while (w.currentLine->next != nullptr) editor.StepDown(w);
  TextLine* last = w.currentLine;
  // The walk moved the current line but not topLine, so the view has to be fitted to it again.
  editor.KeepCursorOnScreen(w);
  w.cursorCol = EndColumn(last);
}

void LineBegin(Editor& editor) { Current(editor).cursorCol = 1; }

void LineEnd(Editor& editor) {
  EditWindow& w = Current(editor);
  w.cursorCol = EndColumn(w.currentLine);
}

void WindowTop(Editor& editor) {
  EditWindow& w = Current(editor);
  // Line and row step together and topLine stays, so the view does not scroll.
  while (w.cursorRow > 1 && w.currentLine->prev != nullptr) {
    editor.StepUp(w);
    --w.cursorRow;
  }
}

void WindowBottom(Editor& editor) {
  EditWindow& w = Current(editor);
  while (w.cursorRow < w.TextRows() && w.currentLine->next != nullptr) {
    editor.StepDown(w);
    ++w.cursorRow;
  }
}

void GoToLine(Editor& editor) {
  EditWindow& w = Current(editor);
  editor.UpdateLineCount(w);  // "+n" counts from the true line number
  const std::optional<long> number =
      editor.AskNumber(MessageText(msg::kGoToLine), w.lineNumber, 0, 0x7FFFFFFF);
  // No value means the prompt was left or the input refused. 0 passes the range test but names no
  // line, so it is ignored too.
  if (!number || *number == 0) return;
  editor.ShowLineNumber(*number);
  // The line itself goes to the first text row.
  w.topLine = w.currentLine;
  w.cursorRow = 1;
}

void GoToColumn(Editor& editor) {
  EditWindow& w = Current(editor);
  const std::optional<long> column =
      editor.AskNumber(MessageText(msg::kGoToColumn), w.cursorCol, 1, kMaxLineChars);
  if (column) w.cursorCol = static_cast<int>(*column);
}

void GoToPrevious(Editor& editor) { editor.GoToPosition(editor.PreviousPosition); }

}  // namespace tarn::core
