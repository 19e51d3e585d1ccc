// Attributes a widget draws with. The defaults read well on dark and light
// terminals: white on blue for windows, black on cyan for the selection,
// and plain reverse video when the screen is monochrome.
#pragma once

#include <cstdint>

namespace tui {

struct Colours {
  uint8_t frame = 0x1F;     // border
  uint8_t header = 0x1F;    // title in the top border
  uint8_t text = 0x1F;      // normal items and text
  uint8_t selected = 0x30;  // the highlighted item
  uint8_t hotKey = 0x1E;    // the hot-key letter of an item
  uint8_t help = 0x70;      // the help line
  uint8_t disabled = 0x17;  // items that cannot be chosen
};

inline constexpr Colours kDefaultColours{};

// A pick list's colours from the six attributes in the order the screens
// list them: window text, frame, header, highlighted entry, then the pair
// for entries marked apart (normal, highlighted), which no list here marks.
constexpr Colours PickListColours(uint8_t text, uint8_t frame, uint8_t header, uint8_t selected,
                                  uint8_t /*markedText*/ = 0, uint8_t /*markedSelected*/ = 0) {
  Colours colours;
  colours.text = text;
  colours.frame = frame;
  colours.header = header;
  colours.selected = selected;
  colours.hotKey = text;
  colours.disabled = text;
  return colours;
}

inline constexpr Colours kMonochromeColours{0x0F, 0x0F, 0x07, 0x70, 0x0F, 0x70, 0x07};

}  // namespace tui
