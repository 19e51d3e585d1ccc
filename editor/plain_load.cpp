/*
 * Reads a whole file into memory, cuts it into lines and hands them to the editor as the current
 * window's text. Splitting is kept apart from file access, so it works on any bytes. A failed load
 * shows its error and leaves the window's text as it was, though the window already carries the
 * new name.
 */
#include "editor/plain_load.h"

#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "editor/editor.h"

namespace tarn {
namespace {

// Counted in bytes of the file, before tabs are expanded: a line of 400 gives pieces of 199, 199
// and 2.
constexpr int kLoadedLineChars = 199;

// Tabs become blanks up to the next stop; nothing passes column 200.
std::string ExpandTabs(std::string_view line, int tabSize) {
  std::string out;
  for (char ch : line) {
    if (ch == '\t') {
      // The next multiple of tabSize beyond the present length: with 8, a length of 3 goes to 8,
      // and 8 goes to 16.
      const std::size_t stop = (out.size() / static_cast<std::size_t>(tabSize) + 1) *
                               static_cast<std::size_t>(tabSize);
      if (stop > static_cast<std::size_t>(kMaxLineChars)) break;
      out.resize(stop, ' ');
    } else {
      if (out.size() >= static_cast<std::size_t>(kMaxLineChars)) break;
      out += ch;
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> SplitSourceLines(std::string_view bytes, int tabSize) {
  tabSize = tabSize > 0 ? tabSize : 8;
  // Without a Ctrl-Z, find gives npos and substr keeps everything.
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // Taken before end is moved back over a CR, so the next line starts behind the LF. A final LF
    // adds no empty line.
    const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r') --end;
    std::string_view line = bytes.substr(start, end - start);
    // A long line continues on the next one after its 199th character.
    while (line.size() > static_cast<std::size_t>(kLoadedLineChars)) {
      lines.push_back(ExpandTabs(line.substr(0, kLoadedLineChars), tabSize));
      line.remove_prefix(kLoadedLineChars);
    }
    lines.push_back(ExpandTabs(line, tabSize));
    start = next;
  }
  // Empty input still gives one empty line, so the result always has a first line.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

bool PlainLoad(Editor& editor, const std::string& name) {
  EditWindow& window = *editor.CurrentWindow;
  window.fileName = name;
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    editor.ShowMessage(MessageText(msg::kNewFile));
    return true;
  }
  if (!S_ISREG(info.st_mode)) {
    editor.ShowError(S_ISDIR(info.st_mode) ? msg::kAccessDenied : msg::kCannotReadDevice);
    return false;
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    editor.ShowError(msg::kAccessDenied);
    return false;
  }
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  editor.SetText(window, SplitSourceLines(bytes, editor.Config.tabSize));
  return true;
}

}  // namespace tarn
