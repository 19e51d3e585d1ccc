// Code page 437, the PC character set that screens, key codes and the
// programs' texts use, and its Unicode equivalents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The Unicode character shown for a CP437 code (0 is a blank; 1..31 and
// 127 are the PC's graphic symbols: smileys, arrows, the house).
char32_t Cp437ToUnicode(uint8_t code);

// The CP437 code of a Unicode character, if it has one (ASCII maps to
// itself; control characters are not mapped).
std::optional<uint8_t> UnicodeToCp437(char32_t ch);

// Whole texts. Characters with no CP437 code become '?'; broken UTF-8
// bytes are taken as CP437 codes so that nothing is lost silently.
std::string Utf8ToCp437(std::string_view text);
std::string Cp437ToUtf8(std::string_view text);

// Appends the UTF-8 form of ch to out.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace plat
