#pragma once
// The colour slots as the screen draws with them, and the COLORS dialog's
// rule for a typed entry.

#include <cstdint>
#include <optional>
#include <string_view>

#include "commands/colour_settings.h"

namespace zev {

// A typed dialog entry as a slot value: hexadecimal with or without "$",
// trailing blanks ignored, the low byte with the blink bit dropped. Nothing
// for an empty or invalid entry (the slot then stays as it is).
std::optional<std::uint8_t> ParseColourEntry(std::string_view typed);

}  // namespace zev
