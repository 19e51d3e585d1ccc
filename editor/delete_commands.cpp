// Deleting characters, words and lines, and joining lines.
#include <algorithm>
#include <cstring>

#include "editor/core_commands.h"
#include "editor/editor.h"

namespace tarn {
namespace {

// The class of the character at the cursor decides how far DeleteWordRight's first removal
// reaches. It takes a run of one class, so in "ax+=1" a cursor on the plus sign loses "+=" and
// stops before the 1.
enum class CharClass { kBlank, kWord, kOther };

CharClass ClassOf(char ch) {
  if (ch == ' ') return CharClass::kBlank;
  return IsWordChar(static_cast<uint8_t>(ch)) ? CharClass::kWord : CharClass::kOther;
}

// An empty block (both ends at one place) becomes unset.
void RevalidateBlock(Editor& editor) {
  // Two unset ends also compare equal, so the null test keeps UnsetBlock from running when there
  // is no block.
  if (editor.BlockBegin.line != nullptr && editor.BlockBegin == editor.BlockEnd) editor.UnsetBlock();
}

// Appends `from`'s text to `to` at column at and removes `from`; false
// (nothing changed) after "Line too long" or "Insufficient memory".
bool JoinInto(Editor& editor, TextLine* to, int at, TextLine* from) {
  // A blank line brings no text, so it needs no room in `to` and the join cannot be refused.
  const int length = LineLength(from);
  if (length > 0 && !editor.EnsureRoom(*to, at - 1 + length)) return false;
  if (length > 0) std::memcpy(&to->At(at), &from->At(1), static_cast<std::size_t>(length));
  // Column 1 of `from` lands on column at, hence the shift of at - 1: with at 6, a marker in
  // column 3 goes to column 8. This has to come before FreeLine, which sends whatever still points
  // at the line to column at.
  editor.CarryPositions(from, 1, to, at - 1);
  editor.UnlinkLine(from, to);
  editor.FreeLine(from, {to, at});
  editor.RefreshBlockFlag(to);
  editor.TextChanged();
  editor.SnapshotAfterCommand();
  return true;
}

}  // namespace

namespace core {

void DeleteChar(Editor& editor) {
  EditWindow& w = *editor.CurrentWindow;
  TextLine& line = *w.currentLine;
  // The cursor may stand beyond the line's storage, where there is no character to remove.
  if (w.cursorCol > line.capacity) return;
  editor.RemoveChars(line, w.cursorCol, 1);
  RevalidateBlock(editor);
  editor.TextChanged();
}

void DeleteLeft(Editor& editor) {
  EditWindow& w = *editor.CurrentWindow;
  if (w.cursorCol > 1) {
    // Stepping left first lets DeleteChar remove the character that was before the cursor. Beyond
    // the capacity only the cursor moves.
    --w.cursorCol;
    DeleteChar(editor);
    return;
  }
  TextLine* line = w.currentLine;
  TextLine* prev = line->prev;
  if (prev == nullptr) return;
  // The text goes after the previous line's last character; the cursor
  // stops at column 200 at most.
  const int at = LineLength(prev) + 1;
  // The room is checked before StepUp, so a refusal leaves cursor, row and text as they were. With
  // 5 characters above and 3 here, at is 6 and the line above must hold 8.
  if (LineLength(line) > 0 && at - 1 + LineLength(line) >= prev->capacity &&
      !editor.EnsureRoom(*prev, at - 1 + LineLength(line))) {
    return;
  }
  editor.StepUp(w);
  // On the first text row the window scrolls back by one line; on a lower row the top line stays
  // and the cursor row goes up.
  if (w.cursorRow == 1) {
    w.topLine = prev;
  } else {
    --w.cursorRow;
  }
  JoinInto(editor, prev, at, line);
  w.cursorCol = std::min(at, kMaxLineChars);
}

void DeleteWordRight(Editor& editor) {
  EditWindow& w = *editor.CurrentWindow;
  TextLine& line = *w.currentLine;
  const int c = w.cursorCol;
  const int length = LineLength(&line);
  if (c > length) {
    // Behind the text the next line is joined at the cursor's column, not at the end of the text:
    // with "ab" and the cursor in column 5, its text starts in column 5.
    if (line.next != nullptr) JoinInto(editor, &line, c, line.next);
    return;
  }
  // Deletion runs in two passes. In "foo  bar" with the cursor on the f, the first removes the 3
  // characters of "foo", the second the 2 blanks now at the cursor, which leaves "bar". A cursor
  // on a blank skips the first pass.
  const CharClass first = ClassOf(line.At(c));
  int end = c;
  if (first != CharClass::kBlank) {
    while (end <= length && ClassOf(line.At(end)) == first) ++end;
    editor.RemoveChars(line, c, end - c);
  }
  // Then the blanks up to the next text, if any text follows.
  const int rest = LineLength(&line);
  end = c;
  while (end <= rest && line.At(end) == ' ') ++end;
  if (end <= rest) editor.RemoveChars(line, c, end - c);
  RevalidateBlock(editor);
  editor.TextChanged();
}

void DeleteToLineEnd(Editor& editor) {
  EditWindow& w = *editor.CurrentWindow;
  TextLine* line = w.currentLine;
  const int c = w.cursorCol;
  if (c > line->capacity) return;
  // Columns count from 1 and the cursor's own column is cleared too: capacity 40 and column 11
  // give 30 blanks.
  std::memset(&line->At(c), ' ', static_cast<std::size_t>(line->capacity - c + 1));
  bool blockMoved = false;
  if (editor.BlockBegin.line == line && editor.BlockBegin.col > c) {
    // A block that begins in the erased part goes on from the start of the next line, unless it
    // also ends here or no line follows; then nothing of it is left.
    if (line->next == nullptr || editor.BlockEnd.line == line) {
      editor.UnsetBlock();
    } else {
      editor.BlockBegin = {line->next, 1};
      blockMoved = true;
    }
  }
  if (editor.BlockEnd.line == line && editor.BlockEnd.col > c) editor.BlockEnd.col = c, blockMoved = true;
  for (TextPosition& marker : editor.TextMarkers) {
    if (marker.line == line && marker.col > c) marker.col = c;
  }
  if (blockMoved) editor.BlockChanged();
  // A block from column 5 to 12 with the cursor in column 5 now has both ends in column 5 and is
  // unset here.
  RevalidateBlock(editor);
  editor.TextChanged();
}

void DeleteLine(Editor& editor) {
  EditWindow& w = *editor.CurrentWindow;
  TextLine* line = w.currentLine;
  const bool last = line->next == nullptr;
  const bool keep = !(last && IsBlankLine(line));  // a blank last line is not kept
  if (last && line->prev == nullptr) {
    if (!keep) {
      w.cursorCol = 1;
      return;
    }
    // The only line of a text can't be unlinked without a neighbour, so a blank line is linked
    // behind it first. From there on it is handled like a line with a successor.
    TextLine* fresh = editor.NewLine(0);
    if (fresh == nullptr) return;  // no room: the line and the cursor stay
    editor.LinkAfter(line, fresh);
  }
  w.cursorCol = 1;
  // The block ends leave the line first.
  const bool beginHere = editor.BlockBegin.line == line;
  const bool endHere = editor.BlockEnd.line == line;
  if (beginHere && endHere) {
    editor.UnsetBlock();
  } else if (beginHere) {
    if (line->next != nullptr) {
      editor.BlockBegin = {line->next, 1};
    } else {
      editor.UnsetBlock();
    }
  } else if (endHere) {
    if (line->prev != nullptr) {
      // The end goes just behind the previous line's text, so the block still covers that line
      // whole.
      editor.BlockEnd = {line->prev, LineLength(line->prev) + 1};
    } else {
      editor.UnsetBlock();
    }
  }
  if (line->next != nullptr) {
    if (w.count.known && w.count.line == line) w.count.line = line->next;
    w.currentLine = line->next;
    if (w.topLine == line) w.topLine = line->next;
  } else {
    editor.StepUp(w);
    if (w.cursorRow == 1) {
      w.topLine = w.currentLine;
    } else {
      --w.cursorRow;
    }
  }
  editor.UnlinkLine(line);
  if (keep) {
    editor.DisposeLine(line);
  } else {
    editor.FreeLine(line);
  }
  editor.TextChanged();
  editor.KeepCursorsOnScreen();
}

}  // namespace core
}  // namespace tarn
