#include "screen/colour_slots.h"

#include <cerrno>
#include <cstring>

#include "platform/file_save.h"

namespace zev {

ColourSet DefaultColours() {
  ColourSet colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = kColourSlots[i].colourDefault;
  return colours;
}

ColourSet MonochromeColours() {
  ColourSet colours{};
  colours.fill(0x0F);
  colours[static_cast<std::size_t>(ColourSlot::kHighlight)] = 0x70;
  return colours;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<std::uint8_t> ParseColourEntry(std::string_view typed) {
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  if (typed.empty()) return std::nullopt;
  if (typed.front() == '$') typed.remove_prefix(1);
  if (typed.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : typed) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = (value << 4 | static_cast<unsigned>(digit)) & 0xFFFF;
  }
  return static_cast<std::uint8_t>(value & 0x7F);
}

bool SaveColourFile(const std::filesystem::path& folder, const ColourSet& colours,
                    std::string& error) {
  // A full disk must not leave a short file that the next start rejects.
  const std::string bytes(colours.begin(), colours.end());
  if (plat::SaveFile(folder / kColourFileName, bytes)) return true;
  error = std::strerror(errno);
  return false;
}

}  // namespace zev
