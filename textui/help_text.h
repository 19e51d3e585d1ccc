// Help texts: topics with titles and lines, read from a help file or from
// text compiled into a program. A help file is UTF-8 text:
//
//   @topic Title of the first topic
//   lines of the topic ...
//   @topic Next title
//
// Lines before the first "@topic" are ignored; "@@" at the start of a line
// stands for a single "@". Texts are held in CP437 for the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tui {

struct HelpTopic {
  std::string title;
  std::vector<std::string> lines;
};

struct HelpText {
  std::vector<HelpTopic> topics;
};

HelpText ParseHelpText(std::string_view utf8);

struct HelpLoadResult {
  bool ok = false;
  std::string error;  // why the file could not be used
  HelpText help;
};

// Fails when the file cannot be read or holds no topic.
HelpLoadResult LoadHelpFile(const std::string& path);

// Where a program's help file lives: the current folder, then exeDir (the
// folder of the executable), then the share folder of an installed program
// (exeDir/../share/program). The first path that holds a file, or "".
std::string FindHelpFile(const std::string& name, const std::string& exeDir,
                         const std::string& program);

}  // namespace tui
