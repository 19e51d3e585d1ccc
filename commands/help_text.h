#pragma once
// The simulator's built-in help: fixed topic titles with our own texts.

#include <span>
#include <string_view>

#include "commands/command_context.h"

namespace zev {

struct HelpTopic {
  std::string_view title;
  std::string_view text;  // lines separated by '\n'
};

std::span<const HelpTopic> HelpTopics();

// The topic named by `words` (its title, the start of its title, or its
// number 1..13); null when none matches.
const HelpTopic* FindHelpTopic(std::string_view words);

// HELP: the topic list; HELP topic: that topic.
void HelpCommand(SimContext& context, const CommandArgs& args);

}  // namespace zev
