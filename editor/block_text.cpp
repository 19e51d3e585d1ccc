/*
 * Answers questions about lines and the block for the commands that edit them. Columns count from
 * 1 and ranges exclude their end column. Lines form a linked list, so order and membership are
 * found by following next. The block tests read the two ends from the Editor and change nothing;
 * PutText and BlankFrom write characters straight into a line without enlarging it.
 */
#include "editor/block_text.h"

#include <algorithm>
#include <cstring>

namespace tarn {

std::string LineText(const TextLine* line) {
  return std::string(LineChars(line), static_cast<std::size_t>(LineLength(line)));
}

std::string LineSlice(const TextLine* line, int from, int to) {
  const int length = LineLength(line);
  from = std::max(from, 1);
  // A large to simply means the rest of the line: "hello" from 3 to 99 gives "llo".
  to = std::min(to, length + 1);
  if (from >= to) return {};
  return std::string(LineChars(line) + from - 1, static_cast<std::size_t>(to - from));
}

std::string LineColumns(const TextLine* line, int from, int to) {
  std::string text = LineSlice(line, from, to);
  // Pads past the text: "abc" from 2 to 6 gives "bc" and two blanks, four characters in all.
  if (to > from) text.resize(static_cast<std::size_t>(to - from), ' ');
  return text;
}

void PutText(TextLine& line, int col, const std::string& text) {
  // Text that does not fit is cut off: at column 8 of a line with capacity 10, only 3 characters
  // are written.
  const int room = std::max(0, std::min(static_cast<int>(text.size()), line.capacity - col + 1));
  if (room > 0) std::memcpy(&line.At(col), text.data(), static_cast<std::size_t>(room));
}

void BlankFrom(TextLine& line, int col) {
  if (col <= line.capacity) std::memset(&line.At(col), ' ', static_cast<std::size_t>(line.capacity - col + 1));
}

// Both ends count as between. The walk goes forward only, so the order of from and to matters.
bool LineBetween(const TextLine* from, const TextLine* to, const TextLine* line) {
  for (const TextLine* at = from; at != nullptr; at = at->next) {
    if (at == line) return true;
    if (at == to) break;
  }
  return false;
}

bool BlockEndsValid(const Editor& editor) {
  const TextPosition& b = editor.BlockBegin;
  const TextPosition& e = editor.BlockEnd;
  if (b.line == nullptr || e.line == nullptr) return false;
  if (b.line == e.line) return b.col < e.col;
  // Starting at the line after BlockBegin, the walk fails if BlockEnd lies above it or in another
  // text.
  return LineBetween(b.line->next, e.line, e.line);
}

// For a block from column 5 to 9 of one line, columns 6 to 8 are inside, and 5 to 9 when wide. The
// ends are taken as valid, so callers check the block first.
bool InBlock(const Editor& editor, TextPosition p, bool wide) {
  const TextPosition& b = editor.BlockBegin;
  const TextPosition& e = editor.BlockEnd;
  if (p.line == nullptr) return false;
  const bool afterBegin = p.line != b.line || (wide ? p.col >= b.col : p.col > b.col);
  const bool beforeEnd = p.line != e.line || (wide ? p.col <= e.col : p.col < e.col);
  if (!afterBegin || !beforeEnd) return false;
  if (p.line == b.line || p.line == e.line) return true;
  return LineBetween(b.line, e.line, p.line);
}

std::vector<std::string> BlockPieces(const Editor& editor) {
  std::vector<std::string> pieces;
  const TextPosition& b = editor.BlockBegin;
  const TextPosition& e = editor.BlockEnd;
  for (const TextLine* line = b.line; line != nullptr; line = line->next) {
    const int from = line == b.line ? b.col : 1;
    // The piece on BlockEnd's line is padded to its full width, which lets callers compute the
    // copy's end column from its size.
    pieces.push_back(line == e.line ? LineColumns(line, from, e.col) : LineSlice(line, from, kMaxCapacity + 1));
    if (line == e.line) break;
  }
  return pieces;
}

EditWindow* WindowOfLine(Editor& editor, const TextLine* line) {
  if (line == nullptr) return nullptr;
  // Two lines belong to the same text when walking back from them reaches the same first line.
  const TextLine* first = FirstLineFrom(const_cast<TextLine*>(line));
  if (editor.CurrentWindow != nullptr && editor.FirstLineOf(*editor.CurrentWindow) == first)
    return editor.CurrentWindow;
  EditWindow* found = nullptr;
  editor.ForEachWindow([&](EditWindow& window) {
    if (found == nullptr && editor.FirstLineOf(window) == first) found = &window;
  });
  return found;
}

void MarkTextModified(Editor& editor, int fileId) {
  editor.ForEachWindowOnText(fileId, [](EditWindow& window) { window.modified = true; });
}

}  // namespace tarn
