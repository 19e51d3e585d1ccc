/*
 * Builds the bytes of a whole text or of a block in memory by walking the line chain and appending
 * to out, which is not cleared first. What follows the last line comes from FileEndText. After an
 * abort out holds only part of the text, so the caller must drop it.
 */
#include "editor/file_writing.h"

#include <algorithm>
#include <string_view>

namespace tarn {

namespace {

std::string_view Chars(const TextLine* line) {
  return std::string_view(LineChars(line), static_cast<std::size_t>(LineLength(line)));
}

}  // namespace

bool EncodeText(const TextLine* first, const SaveLayout& layout, std::string& out,
                const std::function<bool()>& aborted) {
  const std::string_view lineEnd = LineEndText(layout.style);
  for (const TextLine* line = first; line != nullptr; line = line->next) {
    if (aborted && aborted()) return false;
    AppendLineChars(out, Chars(line), layout.compressBlanks, layout.tabSize);
    if (line->next != nullptr) out.append(lineEnd);
  }
  out.append(FileEndText(layout));
  return true;
}

bool EncodeBlock(LinePosition begin, LinePosition end, const SaveLayout& layout, std::string& out,
                 const std::function<bool()>& aborted) {
  const std::string_view lineEnd = LineEndText(layout.style);
  for (const TextLine* line = begin.line; line != nullptr; line = line->next) {
    if (aborted && aborted()) return false;
    const std::string_view chars = Chars(line);
    const std::size_t from = line == begin.line ? static_cast<std::size_t>(begin.col - 1) : 0;
    std::size_t to = chars.size();
    // Columns count from 1 and the end column is left out: on "abcdef", columns 2 to 5 give from 1
    // and to 4, so "bcd".
    if (line == end.line) to = std::min(to, static_cast<std::size_t>(std::max(end.col - 1, 0)));
    // A begin column beyond the text writes nothing; without the test substr could throw.
    if (from < to) out.append(chars.substr(from, to - from));
    if (line == end.line) break;
    out.append(lineEnd);
  }
  SaveLayout ending = layout;
  ending.style.finalLineEnd = false;  // a block's last line has no line end of its own
  out.append(FileEndText(ending));
  return true;
}

}  // namespace tarn
