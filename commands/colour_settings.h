#pragma once
// The eleven text attributes every window of the debugger screen draws
// with, in the order of the COLORS dialog and of colors.05k: the slot table
// (defaults, dialog labels and prompts), BW, and colors.05k itself.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zev {

inline constexpr int kColourSlotCount = 11;

enum class ColourSlot : std::uint8_t {
  kText,
  kPort,
  kTimer,
  kCode,
  kEprom,
  kMem,
  kTrace,
  kFrame,
  kHelp,
  kHighlight,
  kBreakpoint,
};

using ColourSet = std::array<std::uint8_t, kColourSlotCount>;

struct ColourSlotInfo {
  std::string_view label;   // beside the palette in the dialog
  std::string_view prompt;  // on the dialog's input row
  std::uint8_t colourDefault;
};

inline constexpr std::array<ColourSlotInfo, kColourSlotCount> kColourSlots{{
    {"Text color  ", "Normal text color : ", 0x1F},
    {"Port color  ", "Port location color : ", 0x1C},
    {"Timer color ", "Timer location color : ", 0x12},
    {"Code color  ", "Code color : ", 0x1B},
    {"Eprom color ", "Personality EPROM color : ", 0x02},
    {"Mem color   ", "Memory color : ", 0x1E},
    {"Trace color ", "Trace color : ", 0x1B},
    {"Frame color ", "Frame color : ", 0x1F},
    {"Help color  ", "Help color : ", 0x4F},
    {"Highlight   ", "Highlight : ", 0x70},
    {"Breakpoint  ", "Breakpoint : ", 0x1B},
}};

inline constexpr const char* kColourFileName = "colors.05k";

ColourSet DefaultColours();
// BW: every slot $0F but the highlight, which stays reverse video.
ColourSet MonochromeColours();

inline std::uint8_t SlotAttr(const ColourSet& colours, ColourSlot slot) {
  return colours[static_cast<std::size_t>(slot)];
}

// colors.05k of `folder`, or the defaults; `error` is set when the file is
// there but its size is wrong (the defaults are taken then).
ColourSet LoadColourFile(const std::filesystem::path& folder, bool& error);
// The same for the bytes of a colors.05k already read.
ColourSet ColourFileColours(std::string_view bytes, bool& error);

// colors.05k in `folder` made anew with the eleven slot bytes. False with
// the reason when it cannot be written; an old file is then left whole.
bool SaveColourFile(const std::filesystem::path& folder, const ColourSet& colours,
                    std::string& error);

}  // namespace zev
