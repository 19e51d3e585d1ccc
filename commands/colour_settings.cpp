/*
 * Supplies the display colours, either built in or from a small file holding one byte per slot in
 * slot order. Loading falls back to the defaults whenever the file is absent or unusable, so
 * callers get a complete set in every case, and the error flag tells the two apart.
 */
#include "commands/colour_settings.h"

#include <cerrno>
#include <cstring>

#include "platform/file_save.h"
#include "platform/text_files.h"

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

ColourSet LoadColourFile(const std::filesystem::path& folder, bool& error) {
  error = false;
  ColourSet colours = DefaultColours();
  const auto path = folder / kColourFileName;
  std::error_code ignored;
  // Having no colour file is normal and leaves error false.
  if (!std::filesystem::is_regular_file(path, ignored)) return colours;
  std::string bytes;
  // The limit is one above the valid size, so a file one byte too long isn't mistaken for a whole
  // one.
  if (!plat::ReadWholeFile(path, bytes, kColourSlotCount + 1)) {
    error = true;
    return colours;
  }
  return ColourFileColours(bytes, error);
}

ColourSet ColourFileColours(std::string_view bytes, bool& error) {
  // The length must match exactly; a short or long file is rejected as a whole, not applied in
  // part.
  error = bytes.size() != kColourSlotCount;
  ColourSet colours = DefaultColours();
  if (error) return colours;
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = static_cast<std::uint8_t>(bytes[i]);
  return colours;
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
