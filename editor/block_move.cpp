// Moving the block to the cursor. Within one line the characters are
// rotated; across lines the whole lines of the block are relinked (not
// copied) to the cursor, so markers on them travel along, and only the
// three lines at the block's ends and at the cursor get new characters.
#include <algorithm>
#include <functional>

#include "editor/block_commands.h"
#include "editor/block_text.h"

namespace tarn {

namespace {

// Where a position goes: nullopt keeps it.
using PositionMap = std::function<std::optional<TextPosition>(TextPosition)>;

void MovePositions(Editor& editor, const PositionMap& map, std::initializer_list<TextLine*> touched) {
  auto apply = [&](TextPosition& position) {
    if (position.line == nullptr) return;
    if (const std::optional<TextPosition> moved = map(position)) position = *moved;
  };
  apply(editor.BlockBegin);
  apply(editor.BlockEnd);
  for (TextPosition& marker : editor.TextMarkers) apply(marker);
  for (TextLine* line : touched) editor.RefreshMarkerFlag(line);
}

// New characters for some lines, all checked for room before any changes.
struct LineRewrite {
  TextLine* line;
  std::string text;
};

bool RoomForAll(Editor& editor, const std::vector<LineRewrite>& rewrites) {
  for (const LineRewrite& r : rewrites) {
    const std::size_t length = r.text.find_last_not_of(' ') + 1;
    if (length > static_cast<std::size_t>(kMaxLineChars)) {
      editor.ShowError(msg::kLineTooLong);
      return false;
    }
  }
  for (const LineRewrite& r : rewrites) {
    const int length = static_cast<int>(r.text.find_last_not_of(' ') + 1);
    if (length > 0 && !editor.EnsureRoom(*r.line, length)) return false;
  }
  return true;
}

void Rewrite(const std::vector<LineRewrite>& rewrites) {
  for (const LineRewrite& r : rewrites) {
    BlankFrom(*r.line, 1);
    PutText(*r.line, 1, r.text.substr(0, r.text.find_last_not_of(' ') + 1));
  }
}

std::string Head(const TextLine* line, int col) { return LineColumns(line, 1, col); }
std::string Tail(const TextLine* line, int col) { return LineSlice(line, col, kMaxCapacity + 1); }

// A position on `line` in [from, to) moves to `target` shifted by delta.
std::optional<TextPosition> Shifted(TextPosition p, const TextLine* line, int from, int to, TextLine* target,
                                    int delta) {
  if (p.line != line || p.col < from || p.col >= to) return std::nullopt;
  return TextPosition{target, std::max(p.col + delta, 1)};
}

constexpr int kLineEnd = 1 << 20;  // past any column

// The block and the cursor on one line: the characters between are rotated.
bool RotateWithinLine(Editor& editor, TextLine& line, int a, int b, int c) {
  const int count = b - a;
  const int to = std::max(b, c);
  if (to - 1 > line.capacity && !editor.EnsureRoom(line, to - 1)) return false;
  const std::string block = LineColumns(&line, a, b);
  if (c < a) {
    PutText(line, c, block + LineColumns(&line, c, a));
    MovePositions(editor, [&](TextPosition p) {
      if (auto q = Shifted(p, &line, c, a, &line, count)) return q;
      return Shifted(p, &line, a, b, &line, c - a);
    }, {});
    editor.BlockBegin = {&line, c};
  } else {
    PutText(line, a, LineColumns(&line, b, c) + block);
    MovePositions(editor, [&](TextPosition p) {
      if (auto q = Shifted(p, &line, b, c, &line, -count)) return q;
      return Shifted(p, &line, a, b, &line, c - b);
    }, {});
    editor.BlockBegin = {&line, c - count};
  }
  editor.BlockEnd = {editor.BlockBegin.line, editor.BlockBegin.col + count};
  return true;
}

// A one-line block into another line.
bool MoveToOtherLine(Editor& editor, TextLine& source, int a, int b, TextLine& target, int c) {
  const int count = b - a;
  const std::string block = LineColumns(&source, a, b);
  if (!editor.EnsureRoom(target, std::max(LineLength(&target), c - 1) + count)) return false;
  std::vector<int> riding;  // markers on the moved characters
  for (int i = 0; i < 10; ++i) {
    const TextPosition& m = editor.TextMarkers[static_cast<std::size_t>(i)];
    if (m.line == &source && m.col >= a && m.col < b) riding.push_back(i);
  }
  std::vector<int> ridingCols;
  for (int i : riding) ridingCols.push_back(editor.TextMarkers[static_cast<std::size_t>(i)].col);
  editor.RemoveChars(source, a, count);
  editor.InsertBlanks(target, c, count);
  PutText(target, c, block);
  for (std::size_t k = 0; k < riding.size(); ++k)
    editor.TextMarkers[static_cast<std::size_t>(riding[k])] = {&target, ridingCols[k] - a + c};
  editor.RefreshMarkerFlag(&source);
  editor.RefreshMarkerFlag(&target);
  editor.BlockBegin = {&target, c};
  editor.BlockEnd = {&target, c + count};
  return true;
}

// Lines A (block begin, column a), B (block end, column b), C (cursor,
// column c); C is neither inside the block nor one of its middle lines.
bool MoveAcrossLines(Editor& editor, TextLine& A, int a, TextLine& B, int b, TextLine& C, int c) {
  const std::string first = Tail(&A, a);
  const std::string last = Head(&B, b);
  if (&C == &A) {  // before the block on its first line
    const std::vector<LineRewrite> rewrites{{&A, Head(&A, c) + first},
                                            {&B, last + LineColumns(&A, c, a) + Tail(&B, b)}};
    if (!RoomForAll(editor, rewrites)) return false;
    Rewrite(rewrites);
    MovePositions(editor, [&](TextPosition p) {
      if (auto q = Shifted(p, &A, c, a, &B, b - c)) return q;
      if (auto q = Shifted(p, &A, a, kLineEnd, &A, c - a)) return q;
      return Shifted(p, &B, b, kLineEnd, &B, a - c);
    }, {&A, &B});
    editor.BlockBegin = {&A, c};
  } else if (&C == &B) {  // after the block on its last line
    const std::vector<LineRewrite> rewrites{{&A, Head(&A, a) + LineColumns(&B, b, c) + first},
                                            {&B, last + Tail(&B, c)}};
    if (!RoomForAll(editor, rewrites)) return false;
    Rewrite(rewrites);
    MovePositions(editor, [&](TextPosition p) {
      if (auto q = Shifted(p, &A, a, kLineEnd, &A, c - b)) return q;
      if (auto q = Shifted(p, &B, b, c, &A, a - b)) return q;
      return Shifted(p, &B, c, kLineEnd, &B, b - c);
    }, {&A, &B});
    editor.BlockBegin = {&A, a + c - b};
  } else {
    const std::vector<LineRewrite> rewrites{{&A, Head(&A, a) + Tail(&B, b)},
                                            {&C, Head(&C, c) + first},
                                            {&B, last + Tail(&C, c)}};
    if (!RoomForAll(editor, rewrites)) return false;
    Rewrite(rewrites);
    MovePositions(editor, [&](TextPosition p) {
      if (auto q = Shifted(p, &A, a, kLineEnd, &C, c - a)) return q;
      if (auto q = Shifted(p, &B, b, kLineEnd, &A, a - b)) return q;
      return Shifted(p, &C, c, kLineEnd, &B, b - c);
    }, {&A, &B, &C});
    // The lines after A up to B go behind C.
    TextLine* moved = A.next;
    TextLine* afterBlock = B.next;
    A.next = afterBlock;
    if (afterBlock != nullptr) afterBlock->prev = &A;
    TextLine* afterCursor = C.next;
    C.next = moved;
    moved->prev = &C;
    B.next = afterCursor;
    if (afterCursor != nullptr) afterCursor->prev = &B;
    editor.BlockBegin = {&C, c};
  }
  editor.BlockEnd = {&B, b};
  return true;
}

// Before lines are relinked, windows whose top line or cursor lies in the
// block go to BlockBegin.
void ParkWindowsAtBlockBegin(Editor& editor, int fileId) {
  const TextPosition begin = editor.BlockBegin;
  const TextPosition end = editor.BlockEnd;
  editor.ForEachWindowOnText(fileId, [&](EditWindow& window) {
    if (window.topLine != begin.line && LineBetween(begin.line, end.line, window.topLine))
      window.topLine = begin.line;
    if (InBlock(editor, {window.currentLine, window.cursorCol}, true)) PlaceCursor(editor, window, begin);
  });
}

// When the block's lines go behind a cursor elsewhere, the block's last
// line goes with them but its tail after the block stays, joined to the
// first line: a window whose cursor is on that tail follows it there (in
// another text it would otherwise be left on a line of the target text).
void FollowTailOfLastLine(Editor& editor, int fileId) {
  const TextPosition begin = editor.BlockBegin;
  const TextPosition end = editor.BlockEnd;
  editor.ForEachWindowOnText(fileId, [&](EditWindow& window) {
    if (&window == editor.CurrentWindow) return;
    if (window.currentLine != end.line || window.cursorCol < end.col) return;
    PlaceCursor(editor, window, {begin.line, begin.col + window.cursorCol - end.col});
    editor.KeepCursorOnScreen(window);
  });
}

}  // namespace

void MoveBlock(Editor& editor) {
  if (!editor.BlockExists()) return;
  EditWindow& window = *editor.CurrentWindow;
  if (InBlock(editor, {window.currentLine, window.cursorCol}, true)) return;
  EditWindow* owner = WindowOfLine(editor, editor.BlockBegin.line);
  if (owner == nullptr) return;
  const int sourceId = owner->fileId;
  TextLine& A = *editor.BlockBegin.line;
  TextLine& B = *editor.BlockEnd.line;
  const int a = editor.BlockBegin.col;
  const int b = editor.BlockEnd.col;
  TextLine& C = *window.currentLine;
  const int c = window.cursorCol;
  bool moved = false;
  if (&A == &B) {
    moved = &C == &A ? RotateWithinLine(editor, A, a, b, c) : MoveToOtherLine(editor, A, a, b, C, c);
  } else {
    ParkWindowsAtBlockBegin(editor, sourceId);
    if (&C != &A && &C != &B) FollowTailOfLastLine(editor, sourceId);
    moved = MoveAcrossLines(editor, A, a, B, b, C, c);
  }
  if (!moved) return;
  editor.BlockHidden = false;
  editor.BlockChanged();
  editor.TextChanged();
  MarkTextModified(editor, sourceId);
  PlaceCursor(editor, window, editor.BlockBegin);
  editor.TextReshaped(sourceId);
  if (window.fileId != sourceId) editor.TextReshaped(window.fileId);
  editor.SnapshotAfterCommand();
}

}  // namespace tarn
