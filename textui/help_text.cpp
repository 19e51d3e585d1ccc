/*
 * Finds a help file, reads it whole and cuts it into topics. LoadHelpFile hands the bytes to
 * ParseHelpText, which converts titles and lines to CP437 as it goes, and reports failures as a
 * message in the result. FindHelpFile stands apart and supplies a path to load.
 */
#include "textui/help_text.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/cp437.h"

namespace tui {
namespace {

constexpr std::string_view kTopicMark = "@topic";

std::string ExpandTabs(std::string_view line) {
  std::string out;
  for (char c : line) {
    // Pads to the next multiple of 8: after "ab" a tab adds 6 blanks, and at a multiple of 8 it
    // adds a full 8.
    if (c == '\t') {
      out.append(8 - out.size() % 8, ' ');
    } else {
      out += c;
    }
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

HelpText ParseHelpText(std::string_view utf8) {
  HelpText help;
  std::size_t start = 0;
  while (start < utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The mark must end the line or be followed by a blank, so "@topics" is ordinary text.
    bool mark = line.substr(0, kTopicMark.size()) == kTopicMark &&
                (line.size() == kTopicMark.size() || line[kTopicMark.size()] == ' ');
    if (mark) {
      std::string title = Trimmed(line.substr(kTopicMark.size()));
      help.topics.push_back(HelpTopic{plat::Utf8ToCp437(title), {}});
      continue;
    }
    if (help.topics.empty()) continue;
    // Tested after the mark, so "@@topic" comes out as the text "@topic" and starts no topic.
    if (line.substr(0, 2) == "@@") line.remove_prefix(1);
    help.topics.back().lines.push_back(plat::Utf8ToCp437(ExpandTabs(line)));
  }
  // Blank lines at the end of a topic are only the gap before the next.
  for (HelpTopic& topic : help.topics) {
    while (!topic.lines.empty() && Trimmed(topic.lines.back()).empty()) topic.lines.pop_back();
  }
  return help;
}

HelpLoadResult LoadHelpFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return HelpLoadResult{false, "cannot open " + path, {}};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return HelpLoadResult{false, "cannot read " + path, {}};
  HelpText help = ParseHelpText(text.str());
  // An empty file opens without error and is turned down here.
  if (help.topics.empty()) return HelpLoadResult{false, path + " holds no help topic", {}};
  return HelpLoadResult{true, {}, std::move(help)};
}

std::string FindHelpFile(const std::string& name, const std::string& exeDir,
                         const std::string& program) {
  namespace fs = std::filesystem;
  std::vector<fs::path> places{fs::path(name)};
  if (!exeDir.empty()) {
    places.push_back(fs::path(exeDir) / name);
    places.push_back(fs::path(exeDir) / ".." / "share" / program / name);
  }
  for (const fs::path& place : places) {
    std::error_code error;
    // With the error code, a place that cannot be examined is passed over and the search goes on.
    if (fs::is_regular_file(place, error)) return place.lexically_normal().string();
  }
  return {};
}

}  // namespace tui
