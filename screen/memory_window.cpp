// The MEMORY window: four rows of sixteen bytes from MemoryWindowStart,
// wrapping from $3FF to $000, with the port, DDR and timer cells in their
// own colours.
#include <string>

#include "commands/memory_rows.h"
#include "screen/debugger_screen.h"
#include "simcore/cell_value.h"
#include "simcore/core_internal.h"

namespace zev {
namespace {

constexpr int kFirstRow = 14;
constexpr int kRows = kMemoryRows;
constexpr int kBytesPerRow = kMemoryBytesPerRow;
constexpr int kVisible = kRows * kBytesPerRow;

// The registers keep their colour wherever the window puts them, because the choice depends on the
// address and not on the row or column.
ColourSlot SlotFor(std::uint16_t address) {
  switch (address) {
    case kPortA:
    case kPortB:
    case kDdrA:
    case kDdrB:
      return ColourSlot::kPort;
    case kTcsr:
    case kTimer:
      return ColourSlot::kTimer;
    default:
      return ColourSlot::kMem;
  }
}

}  // namespace

void DebuggerScreen::RefreshMemoryWindow() {
  for (int r = 0; r < kRows; ++r) {
    const std::uint16_t a = MemoryRowStart(machine_, r);
    const int row = kFirstRow + r;
    screen_.WriteCharsAt(row, 4, Hex4(a));
    for (int i = 0; i < kBytesPerRow; ++i) {
      // Wrapped for each byte, as a row may run over the end of memory and go on at 0.
      const auto address = static_cast<std::uint16_t>((a + i) % kMemorySize);
      const CellValue value = ShownMemoryCell(machine_, address);
      const std::uint8_t attr = Attr(SlotFor(address));
      screen_.WriteAt(row, 10 + 3 * i, CellText(value) + " ", attr);
      screen_.WriteAt(row, 59 + i, std::string(1, MemoryGlyph(value)), attr);
    }
  }
}

void DebuggerScreen::RefreshMemoryCell(std::uint16_t address, CellValue shown) {
  // The distance from the window's start, wrapped so that it is not negative. With a memory size
  // of $400 and the window at $3F0, address $005 gives 21: second row, sixth byte, so row 15 and
  // column 25.
  const int p = (address % kMemorySize - machine_.MemoryWindowStart + kMemorySize) % kMemorySize;
  if (p >= kVisible) return;
  const int row = kFirstRow + p / kBytesPerRow;
  // Only characters are written here; the colours are given out by RefreshMemoryWindow.
  screen_.WriteCharsAt(row, 10 + 3 * (p % kBytesPerRow), CellText(shown));
  screen_.WriteCharsAt(row, 59 + p % kBytesPerRow, std::string(1, MemoryGlyph(shown)));
}

}  // namespace zev
