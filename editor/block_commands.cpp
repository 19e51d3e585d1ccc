/*
 * Marks, copies and deletes a block of text that is described by two positions, BlockBegin and
 * BlockEnd, and a hidden flag, all kept in the Editor. BlockEnd is exclusive: its column is the
 * first one after the block. Copying takes the block's characters out as strings first, then
 * inserts them at the current window's cursor and makes the copy the new block. Deleting first
 * moves windows off the lines that will go, then joins what remains. Both make their length and
 * room checks before they change any text.
 */
#include "editor/block_commands.h"

#include <algorithm>

#include "editor/block_text.h"

namespace tarn {

namespace {

// The end being marked takes the cursor, no further right than just past
// the line's text; an invalid block is hidden and loses its other end.
void MarkEnd(Editor& editor, bool begin) {
  EditWindow& window = *editor.CurrentWindow;
  editor.BlockChanged();
  TextPosition& end = begin ? editor.BlockBegin : editor.BlockEnd;
  TextPosition& other = begin ? editor.BlockEnd : editor.BlockBegin;
  // With 10 characters of text and the cursor in column 25, the end is put in column 11.
  end = {window.currentLine, std::min(window.cursorCol, LineLength(window.currentLine) + 1)};
  if (other.line == nullptr) {
    editor.BlockHidden = true;
  } else if (BlockEndsValid(editor)) {
    editor.BlockHidden = false;
  } else {
    editor.BlockHidden = true;
    // The end just marked wins: marking a begin below the old end clears the old end, and the
    // block stays hidden until a new end is marked.
    other = {};
  }
  editor.SnapshotAfterCommand();
}

// Last step of both copy routes. BlockBegin must already point at the copy, because the cursor is
// placed there.
void FinishCopy(Editor& editor, EditWindow& window) {
  editor.BlockHidden = false;
  editor.BlockChanged();
  editor.TextChanged();
  PlaceCursor(editor, window, editor.BlockBegin);
  editor.TextReshaped(window.fileId);
  editor.SnapshotAfterCommand();
}

// A one-line block goes into the cursor line.
void CopyWithinLine(Editor& editor, EditWindow& window, const std::string& text) {
  TextLine& line = *window.currentLine;
  const int col = window.cursorCol;
  const int count = static_cast<int>(text.size());
  // A cursor beyond the text makes the gap count too: with 5 characters, the cursor in column 10
  // and 3 to insert, the line needs max(5, 9) + 3 = 12 columns.
  if (!editor.EnsureRoom(line, std::max(LineLength(&line), col - 1) + count)) return;
  editor.InsertBlanks(line, col, count);
  PutText(line, col, text);
  editor.BlockBegin = {&line, col};
  editor.BlockEnd = {&line, col + count};
  FinishCopy(editor, window);
}

// Lines of a block go in as if typed: the rest of the cursor line follows
// the last piece. Memory running out stops the copy where it is.
void CopyAcrossLines(Editor& editor, EditWindow& window, const std::vector<std::string>& pieces) {
  TextLine& line = *window.currentLine;
  const int col = window.cursorCol;
  const std::string tail = LineSlice(&line, col, kMaxCapacity + 1);
  const std::string& last = pieces.back();
  // Checked before anything is changed, since the last piece and the rest of the cursor line end
  // up together on one line.
  if (last.size() + tail.size() > static_cast<std::size_t>(kMaxLineChars)) {
    editor.ShowError(msg::kLineTooLong);
    return;
  }
  if (!editor.EnsureRoom(line, col - 1 + static_cast<int>(pieces.front().size()))) return;
  // Allocated ahead of the middle lines, so that the tail has a line to go to even if memory runs
  // out later.
  TextLine* lastLine = editor.NewLine(static_cast<int>(last.size() + tail.size()));
  if (lastLine == nullptr) return;
  std::vector<TextLine*> middle;
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    TextLine* made = editor.NewLine(static_cast<int>(pieces[i].size()));
    if (made == nullptr) break;
    PutText(*made, 1, pieces[i]);
    middle.push_back(made);
  }
  // The first and last pieces have no entry in middle, hence the 2: five pieces need three middle
  // lines, and with only two made 4 differs from 5 and the copy is incomplete.
  const bool complete = middle.size() + 2 == pieces.size();
  // An incomplete copy leaves out the last piece, so the tail then starts in column 1 of lastLine.
  const int lastCount = complete ? static_cast<int>(last.size()) : 0;
  // Positions on the tail follow it: with col 5 and a last piece of 3 characters the shift is 3 +
  // 1 - 5 = -1, so column 5 becomes column 4, just after the piece.
  editor.CarryPositions(&line, col, lastLine, lastCount + 1 - col);
  BlankFrom(line, col);
  PutText(line, col, pieces.front());
  if (complete) PutText(*lastLine, 1, last);
  PutText(*lastLine, lastCount + 1, tail);
  TextLine* after = &line;
  for (TextLine* made : middle) {
    editor.LinkAfter(after, made);
    after = made;
  }
  editor.LinkAfter(after, lastLine);
  editor.BlockBegin = {&line, col};
  if (complete) {
    editor.BlockEnd = {lastLine, lastCount + 1};
  } else {
    // The block ends after the last piece that was copied, which is the first piece on the cursor
    // line if no middle line could be made.
    editor.BlockEnd = {after, after == &line ? col + static_cast<int>(pieces.front().size())
                                             : LineLength(after) + 1};
  }
  FinishCopy(editor, window);
}

// Windows on the block's text leave the lines that go away: top lines in
// the block or on BlockEnd's line go to BlockBegin's line, cursors there to
// BlockBegin.
void MoveWindowsOffBlock(Editor& editor, int fileId) {
  const TextPosition begin = editor.BlockBegin;
  const TextPosition end = editor.BlockEnd;
  editor.ForEachWindowOnText(fileId, [&](EditWindow& window) {
    if (LineBetween(begin.line, end.line, window.topLine)) window.topLine = begin.line;
    // A cursor on BlockEnd's line is moved even when it stands right of the block, because a
    // delete across lines disposes of that line.
    if (window.currentLine == end.line || InBlock(editor, {window.currentLine, window.cursorCol}, true))
      PlaceCursor(editor, window, begin);
  });
}

void DeleteWithinLine(Editor& editor) {
  TextLine& line = *editor.BlockBegin.line;
  const int from = editor.BlockBegin.col;
  const int to = editor.BlockEnd.col;
  // Markers on the deleted characters are cleared before the characters go. With from 4 and to 9,
  // columns 4 to 8 lose their markers and one in column 9 is kept.
  for (TextPosition& marker : editor.TextMarkers)
    if (marker.line == &line && marker.col >= from && marker.col < to) marker = {};
  editor.RefreshMarkerFlag(&line);
  editor.RemoveChars(line, from, to - from);
}

// The pieces between the ends (the rest of the first line, the middle lines,
// the head of the last line) go to DeletedLines in that order; the tail of
// the last line joins the first line at BlockBegin's column.
bool DeleteAcrossLines(Editor& editor) {
  TextLine& first = *editor.BlockBegin.line;
  TextLine& last = *editor.BlockEnd.line;
  const int from = editor.BlockBegin.col;
  const int to = editor.BlockEnd.col;
  const std::string tail = LineSlice(&last, to, kMaxCapacity + 1);
  const std::string piece = LineSlice(&first, from, kMaxCapacity + 1);
  // The joined line keeps from - 1 characters in front of the tail: from 5 with a tail of 10 needs
  // 14 columns.
  if (from - 1 + tail.size() > static_cast<std::size_t>(kMaxLineChars)) {
    editor.ShowError(msg::kLineTooLong);
    return false;
  }
  if (!tail.empty() && !editor.EnsureRoom(first, from - 1 + static_cast<int>(tail.size()))) return false;
  // The last step that can fail; up to here a return leaves text, markers and windows as they
  // were.
  TextLine* head = editor.NewLine(static_cast<int>(piece.size()));
  if (head == nullptr) return false;
  // WindowOfLine cannot give null here, since DeleteBlock has already found a window for this
  // line.
  MoveWindowsOffBlock(editor, WindowOfLine(editor, &first)->fileId);
  PutText(*head, 1, piece);
  for (TextPosition& marker : editor.TextMarkers)
    if (marker.line == &first && marker.col >= from) marker = {};
  BlankFrom(first, from);
  // The shift takes column to onto column from: with from 5 and to 8, a position in column 8 of
  // the last line lands in column 5 of the first.
  editor.CarryPositions(&last, to, &first, from - to);
  PutText(first, from, tail);
  // The tail now lives on the first line, so the last line is cut down to the block's part before
  // it is disposed of.
  BlankFrom(last, to);
  editor.RefreshMarkerFlag(&first);
  editor.DisposeLine(head);
  for (TextLine* line = first.next; line != nullptr;) {
    // Read before the line is unlinked and disposed of, after which its links can no longer be
    // relied on.
    TextLine* next = line->next;
    const bool done = line == &last;
    editor.UnlinkLine(line);
    editor.DisposeLine(line);
    if (done) break;
    line = next;
  }
  return true;
}

}  // namespace

void PlaceCursor(Editor& editor, EditWindow& window, TextPosition position) {
  if (window.currentLine != position.line) {
    editor.JumpTo(window, position.line);
  }
  window.cursorCol = std::clamp(position.col, 1, kMaxLineChars);
}

void MarkBlockBegin(Editor& editor) { MarkEnd(editor, true); }
void MarkBlockEnd(Editor& editor) { MarkEnd(editor, false); }
// The cursor never passes column 200, though a block end may lie beyond it.
void GoToBlockBegin(Editor& editor) {
  editor.GoToPosition({editor.BlockBegin.line, std::min(editor.BlockBegin.col, kMaxLineChars)});
}
void GoToBlockEnd(Editor& editor) {
  editor.GoToPosition({editor.BlockEnd.line, std::min(editor.BlockEnd.col, kMaxLineChars)});
}

void HideOrShowBlock(Editor& editor) {
  if (editor.BlockHidden) {
    // A block without two usable ends stays hidden.
    if (BlockEndsValid(editor)) editor.BlockHidden = false;
  } else {
    editor.BlockHidden = true;
  }
  editor.BlockChanged();
}

// Takes the word under the cursor, or else the next one to the right on the line. In "ab  cd" with
// the cursor in column 3, begin becomes 5 and end 7. A cursor past the text counts as being on its
// last character.
void MarkWord(Editor& editor) {
  EditWindow& window = *editor.CurrentWindow;
  TextLine* line = window.currentLine;
  const int length = LineLength(line);
  if (length == 0) return;
  auto word = [&](int col) { return IsWordChar(static_cast<uint8_t>(line->At(col))); };
  const int at = std::min(window.cursorCol, length);
  int begin = at;
  if (word(at)) {
    while (begin > 1 && word(begin - 1)) --begin;
  } else {
    while (begin <= length && !word(begin)) ++begin;
  }
  editor.BlockChanged();
  if (begin > length) {  // no word right of the cursor: no block
    editor.BlockBegin = editor.BlockEnd = {line, at};
    editor.BlockHidden = true;
    return;
  }
  int end = begin;
  while (end <= length && word(end)) ++end;
  editor.BlockBegin = {line, begin};
  editor.BlockEnd = {line, end};
  editor.BlockHidden = false;
  editor.SnapshotAfterCommand();
}

void CopyBlock(Editor& editor) {
  if (!editor.BlockExists()) return;
  EditWindow& window = *editor.CurrentWindow;
  // A cursor exactly at either end is allowed, so a block can be copied directly before or after
  // itself.
  if (InBlock(editor, {window.currentLine, window.cursorCol}, false)) return;
  const std::vector<std::string> pieces = BlockPieces(editor);
  if (pieces.size() == 1) {
    CopyWithinLine(editor, window, pieces.front());
  } else {
    CopyAcrossLines(editor, window, pieces);
  }
}

void DeleteBlock(Editor& editor) {
  if (!editor.BlockExists()) return;
  EditWindow* owner = WindowOfLine(editor, editor.BlockBegin.line);
  if (owner == nullptr) return;
  const int fileId = owner->fileId;
  if (editor.BlockBegin.line == editor.BlockEnd.line) {
    MoveWindowsOffBlock(editor, fileId);
    DeleteWithinLine(editor);
  } else if (!DeleteAcrossLines(editor)) {
    return;
  }
  // BlockEnd's line may be gone by now, so the position is cleared; BlockBegin stays, on a line
  // that survives.
  editor.BlockEnd = {};
  editor.BlockHidden = true;
  editor.BlockChanged();
  MarkTextModified(editor, fileId);
  editor.TextReshaped(fileId);
  editor.SnapshotAfterCommand();
}

}  // namespace tarn
