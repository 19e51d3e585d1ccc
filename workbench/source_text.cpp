#include "workbench/source_text.h"

namespace tarn {

namespace {

constexpr std::size_t kWidestLine = 200;  // after tab expansion

// One piece of at most kEditorLineChars characters, tabs expanded. A tab
// whose stop lies past the 200th column ends the line, and characters past
// the 200th are dropped, as the editor's load does.
void AppendExpanded(std::string_view piece, std::size_t tab, std::string& out) {
  std::size_t column = 0;  // characters written so far
  for (char c : piece) {
    if (c == '\t') {
      const std::size_t stop = (column / tab + 1) * tab;
      if (stop >= kWidestLine) break;
      out.append(stop - column, ' ');
      column = stop;
    } else {
      if (column >= kWidestLine) break;
      out += c;
      ++column;
    }
  }
  out += '\n';
}

}  // namespace

std::string EditorText(std::string_view fileBytes, int tabSize) {
  const std::size_t tab = tabSize < 1 ? 1 : static_cast<std::size_t>(tabSize);
  fileBytes = fileBytes.substr(0, fileBytes.find('\x1A'));
  std::string out;
  out.reserve(fileBytes.size() + fileBytes.size() / 8);
  std::size_t start = 0;
  while (start < fileBytes.size()) {
    std::size_t end = fileBytes.find('\n', start);
    if (end == std::string_view::npos) end = fileBytes.size();
    std::string_view line = fileBytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line of 200 or more characters continues on the next editor line
    // after its 199th, so nothing of it is lost.
    do {
      const std::size_t take = line.size() < kWidestLine ? line.size() : kEditorLineChars;
      AppendExpanded(line.substr(0, take), tab, out);
      line.remove_prefix(take);
    } while (!line.empty());
    start = end + 1;
  }
  return out;
}

}  // namespace tarn
