// The frames, labels and fixed texts of the debugger screen, drawn once by
// RedrawScreen; the fields inside are written by the refresh operations.
#include <array>
#include <string_view>

#include "screen/debugger_screen.h"

namespace zev {
namespace {

// Rectangles are given as left, top, right, bottom, while LabelSpec and TitleSpec put the row
// before the column.
struct FrameSpec {
  plat::Rect rect;
  std::string_view header;
};

struct LabelSpec {
  int row;
  int col;
  std::string_view text;
  ColourSlot slot;
};

// In drawing order: CPU, PORTS, TIMER, CODE, CYCLES, MEMORY, DEBUG.
constexpr std::array<FrameSpec, 7> kFrames{{
    {{1, 1, 9, 6}, " CPU "},
    {{10, 1, 19, 6}, " PORTS "},
    {{10, 7, 19, 10}, " TIMER "},
    {{34, 1, 80, 12}, " CODE F2 "},
    {{1, 7, 9, 9}, "CYCLES"},
    {{1, 13, 80, 18}, " MEMORY F3 "},
    {{1, 19, 80, 25}, " DEBUG F1 "},
}};

// Texts on one row must not run into each other: "TRACE off " fills row 11 from column 2 to 11,
// and "...HINZC " starts at column 12.
constexpr std::array<LabelSpec, 15> kLabels{{
    {2, 2, "Acc    ", ColourSlot::kText},
    {3, 2, "Xreg   ", ColourSlot::kText},
    {4, 2, "SP     ", ColourSlot::kText},
    {5, 2, "PC     ", ColourSlot::kText},
    {2, 11, "PRTA    ", ColourSlot::kPort},
    {3, 11, "PRTB    ", ColourSlot::kPort},
    {4, 11, "DDRA    ", ColourSlot::kPort},
    {5, 11, "DDRB    ", ColourSlot::kPort},
    {8, 11, "TCSR    ", ColourSlot::kTimer},
    {9, 11, "TIMER   ", ColourSlot::kTimer},
    {8, 2, "CY 0000", ColourSlot::kText},
    {11, 12, "...HINZC ", ColourSlot::kText},
    {12, 12, "111      ", ColourSlot::kText},
    {12, 2, "ZEV05K", ColourSlot::kText},
    {11, 2, "TRACE off ", ColourSlot::kText},
}};

// The 76 characters run from column 3 to 78 and so stay inside the corners of the DEBUG frame,
// whose bottom edge is row 25.
constexpr std::string_view kFunctionKeyLine =
    "F1-debug F2-code F3-mem F4-eprom F5-file F6-log F7-trace F9-repeat F10-help ";

// The package outline: pin names inside, pin placeholders on both sides.
constexpr plat::Rect kChipFrame{23, 1, 29, 10};
// Each text is five characters, which just fills columns 24 to 28 between the sides of the chip
// frame at 23 and 29.
constexpr std::array<std::string_view, 8> kChipInside{
    "Rst O", "B1  O", "B0  G", "Irq 5", "A0 A7", "A1 A6", "A2 A5", "A3 A4"};
constexpr std::array<std::string_view, 8> kChipRight{"Osc", "Osc", "Gnd", "5v", "<", "<", "<", "<"};

struct TitleSpec {
  int row;
  int col;
  std::string_view text;
};

// Indexed by ScreenTitle.
constexpr std::array<TitleSpec, 4> kTitles{{
    {19, 37, "DEBUG F1"},
    {1, 54, "CODE F2 "},
    {1, 54, "TRACE F7"},
    {13, 36, "MEMORY F3"},
}};

}  // namespace

// Draws from the back forwards: blank screen, frames with labels, then what lies on or between
// them. The window is left on the DEBUG area, which is emptied last.
void DebuggerScreen::RedrawScreen() {
  screen_.SetWindow(plat::kFullScreen);
  screen_.FillRect(plat::kFullScreen, ' ', Attr(ColourSlot::kText));
  DrawFrames();
  WriteFunctionKeyLine();
  DrawChip();
  MarkTitle(ScreenTitle::kDebug, true);
  screen_.SetWindow(kDebugArea);
  debug_.SetTextAttr(Attr(ColourSlot::kText));
  debug_.Clear();
}

void DebuggerScreen::WriteFunctionKeyLine() { screen_.WriteCharsAt(25, 3, kFunctionKeyLine); }

void DebuggerScreen::DrawFrames() {
  const std::uint8_t frame = Attr(ColourSlot::kFrame);
  for (const FrameSpec& spec : kFrames) screen_.DrawFrame(spec.rect, frame, frame, spec.header);
  for (const LabelSpec& label : kLabels)
    if (!label.text.empty()) screen_.WriteAt(label.row, label.col, label.text, Attr(label.slot));
  for (int row = 14; row <= 17; ++row)
    screen_.WriteAt(row, 2, std::string(74, ' '), Attr(ColourSlot::kMem));
}

// Also called on its own when the source window gives the chip area back, so it draws frame, pins
// and markers without relying on RedrawScreen.
void DebuggerScreen::DrawChip() {
  const std::uint8_t frame = Attr(ColourSlot::kFrame);
  const std::uint8_t text = Attr(ColourSlot::kText);
  screen_.DrawFrame(kChipFrame, frame, frame, "~");
  for (int i = 0; i < 8; ++i) {
    screen_.WriteAt(2 + i, 24, kChipInside[static_cast<std::size_t>(i)], text);
    screen_.WriteAt(2 + i, 30, kChipRight[static_cast<std::size_t>(i)], text);
    // Row 2 is left out because "1>" below already fills column 22 there.
    if (i > 0) screen_.WriteAt(2 + i, 22, ">", text);
  }
  screen_.WriteAt(2, 21, "1>", text);
}

// The code and trace titles share row 1, column 54 and are both eight characters long, so writing
// one fully replaces the other.
void DebuggerScreen::MarkTitle(ScreenTitle title, bool active) {
  const TitleSpec& spec = kTitles[static_cast<std::size_t>(title)];
  screen_.WriteAt(spec.row, spec.col, spec.text,
                  Attr(active ? ColourSlot::kHighlight : ColourSlot::kText));
}

}  // namespace zev
