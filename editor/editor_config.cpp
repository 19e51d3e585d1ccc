/*
 * Supplies the start values of the editor and screen settings, with helpers that turn the stored
 * extension into text and back and look up a slot's attribute.
 */
#include "editor/editor_config.h"

#include <algorithm>

namespace tarn {

// Values are matched to the struct's fields by position, so a new field needs its value at the
// same place. Both texts start with their length: 22 for the signature, 3 for the extension.
const EditorConfig kEditorConfigBlock = {
    {22, 'M', 'A', 'I', 'N', ' ', 'I', 'N', 'S', 'T', 'A', 'L', 'L', 'A', 'T', 'I', 'O', 'N', ' ',
     'A', 'R', 'E', 'A'},
    40,
    {3, 'a', 's', 'm'},
    true,
    true,
    false,
    8,
    false,
    true,
    's',
    true,
    false,
    false,
    false,
    1,
    9600,
    'N',
    8,
    1,
    15,
    100,
};

const ScreenConfig kScreenConfigBlock = {
    {24, 'S', 'C', 'R', 'E', 'E', 'N', ' ', 'I', 'N', 'S', 'T', 'A', 'L', 'L', 'A', 'T', 'I', 'O',
     'N', ' ', 'A', 'R', 'E', 'A'},
    24,
    {0x07, 0x0F, 0x70, 0x07, 0x70, 0x07, 0x07, 0x07, 0x07, 0x0F, 0x07, 0x07, 0x07, 0x07, 0x07,
     0x07},
    {0x1E, 0x17, 0x38, 0x0F, 0x4A, 0x1E, 0x1E, 0x1E, 0x1E, 0x1F, 0x1E, 0x1E, 0x1E, 0x1E, 0x1E,
     0x1E},
    0,
};

std::string DefaultExtension(const EditorConfig& config) {
  const int length = std::min<int>(config.defaultExtension[0], 3);
  return std::string(config.defaultExtension.data() + 1, static_cast<std::size_t>(length));
}

void SetDefaultExtension(EditorConfig& config, std::string_view extension) {
  const std::size_t length = std::min<std::size_t>(extension.size(), 3);
  // Clearing first leaves nothing of a longer extension behind: "c" after "asm" gives 1, 'c', 0,
  // 0.
  config.defaultExtension.fill(0);
  config.defaultExtension[0] = static_cast<char>(length);
  std::copy_n(extension.begin(), length, config.defaultExtension.begin() + 1);
}

uint8_t SlotAttr(const ScreenConfig& config, bool monochrome, int slot) {
  const auto& table = monochrome ? config.monochrome : config.colour;
  // The mask keeps the index inside the 16 entries; slot 16 reads slot 0.
  return table[static_cast<std::size_t>(slot & 15)];
}

}  // namespace tarn
