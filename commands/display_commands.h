#pragma once
// The commands about the screen: SOURCE (33), INFO (47), COLORS (19),
// BW (32) and HELP (29). They reach the screen through the context's
// CommandScreen; without a screen COLORS and BW still keep the colours (and
// colors.05k) right for the next run on screen, and HELP prints.

#include <filesystem>
#include <span>

#include "commands/command_context.h"

namespace zev {

std::span<const CommandBinding> DisplayCommandBindings();

// colors.05k of `folder` written from the context's colours; a failure is
// reported with its reason.
void SaveColours(SimContext& context, const std::filesystem::path& folder);

}  // namespace zev
