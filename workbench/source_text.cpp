#include "workbench/source_text.h"

namespace tarn {

namespace {

void AppendExpanded(std::string_view line, std::size_t tab, std::string& out) {
  std::size_t column = 0;  // within the editor line being built
  for (char c : line) {
    if (c == '\t') {
      do {
        out += ' ';
        ++column;
      } while (column % tab != 0 && column < kEditorLineChars);
    } else {
      out += c;
      ++column;
    }
    if (column >= kEditorLineChars) {
      out += '\n';
      column = 0;
    }
  }
  // A line that filled its last piece exactly already ended it.
  if (column != 0 || line.empty() || out.empty() || out.back() != '\n') out += '\n';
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
    AppendExpanded(line, tab, out);
    start = end + 1;
  }
  return out;
}

}  // namespace tarn
