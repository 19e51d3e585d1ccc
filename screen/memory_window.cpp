// The MEMORY window: four rows of sixteen bytes from MemoryWindowStart,
// wrapping from $3FF to $000, with the port, DDR and timer cells in their
// own colours.
#include <string>

#include "screen/debugger_screen.h"
#include "simcore/cell_value.h"
#include "simcore/core_internal.h"

namespace zev {
namespace {

constexpr int kFirstRow = 14;
constexpr int kRows = 4;
constexpr int kBytesPerRow = 16;
constexpr int kVisible = kRows * kBytesPerRow;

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

char Printable(CellValue value) {
  return IsDefined(value) && value >= 33 && value <= 126 ? static_cast<char>(value) : '.';
}

// The two ports show what a read would return, not the latch; $002 and
// $003 have no port on the K1 and show their own cells.
CellValue ShownCell(const Machine& machine, std::uint16_t address) {
  if (address == kPortA || address == kPortB) return core::PortLevel(machine, address);
  return machine.memory.cells[address];
}

}  // namespace

void DebuggerScreen::RefreshMemoryWindow() {
  for (int r = 0; r < kRows; ++r) {
    const auto a = static_cast<std::uint16_t>((machine_.MemoryWindowStart + kBytesPerRow * r) %
                                              kMemorySize);
    const int row = kFirstRow + r;
    screen_.WriteCharsAt(row, 4, Hex4(a));
    for (int i = 0; i < kBytesPerRow; ++i) {
      const auto address = static_cast<std::uint16_t>((a + i) % kMemorySize);
      const CellValue value = ShownCell(machine_, address);
      const std::uint8_t attr = Attr(SlotFor(address));
      screen_.WriteAt(row, 10 + 3 * i, CellText(value) + " ", attr);
      screen_.WriteAt(row, 59 + i, std::string(1, Printable(value)), attr);
    }
  }
}

void DebuggerScreen::RefreshMemoryCell(std::uint16_t address, CellValue shown) {
  const int p = (address % kMemorySize - machine_.MemoryWindowStart + kMemorySize) % kMemorySize;
  if (p >= kVisible) return;
  const int row = kFirstRow + p / kBytesPerRow;
  screen_.WriteCharsAt(row, 10 + 3 * (p % kBytesPerRow), CellText(shown));
  screen_.WriteCharsAt(row, 59 + p % kBytesPerRow, std::string(1, Printable(shown)));
}

}  // namespace zev
