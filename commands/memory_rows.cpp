/*
 * Builds the memory window's rows as plain text, taking each cell through ShownMemoryCell so that
 * hex column and glyph column agree.
 */
#include "commands/memory_rows.h"

#include "simcore/cell_value.h"
#include "simcore/core_internal.h"

namespace zev {

CellValue ShownMemoryCell(const Machine& machine, std::uint16_t address) {
  // $002 and $003 have no port on the K1 and show their own cells.
  if (address == kPortA || address == kPortB) return core::PortLevel(machine, address);
  return machine.memory.cells[address];
}

char MemoryGlyph(CellValue value) {
  // XX and UU are no bytes and show as '.'; so does a blank (32), as the range starts at 33.
  return IsDefined(value) && value >= 33 && value <= 126 ? static_cast<char>(value) : '.';
}

std::uint16_t MemoryRowStart(const Machine& machine, int row) {
  return static_cast<std::uint16_t>((machine.MemoryWindowStart + kMemoryBytesPerRow * row) % kMemorySize);
}

std::string MemoryRowText(const Machine& machine, int row) {
  const std::uint16_t start = MemoryRowStart(machine, row);
  std::string cells;
  std::string glyphs;
  for (int i = 0; i < kMemoryBytesPerRow; ++i) {
    // Wraps inside a row too: with a start of $3F8, i = 8 reads $000.
    const CellValue value = ShownMemoryCell(machine, static_cast<std::uint16_t>((start + i) % kMemorySize));
    cells += CellText(value) + " ";
    glyphs += MemoryGlyph(value);
  }
  return Hex4(start) + "  " + cells + " " + glyphs;
}

}  // namespace zev
