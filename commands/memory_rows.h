#pragma once
// The MEMORY window's text: four rows of sixteen cells from
// MemoryWindowStart, wrapping from $3FF to $000, each with its address, the
// cells as XX/UU or hex, and the printable characters. The screen draws it
// in colour; headless, MD prints the same rows.

#include <cstdint>
#include <string>

#include "simcore/machine.h"

namespace zev {

inline constexpr int kMemoryRows = 4;
inline constexpr int kMemoryBytesPerRow = 16;

// What the window shows for a cell: a read of PORTA/PORTB as a program
// would see it (not the latch); every other cell as it is.
CellValue ShownMemoryCell(const Machine& machine, std::uint16_t address);
// The character column's glyph: the byte when printable, else '.'.
char MemoryGlyph(CellValue value);
// The first address of row `row` (0..3).
std::uint16_t MemoryRowStart(const Machine& machine, int row);
// Row `row` as the screen shows it from the address column: "00E0  XX 01
// ... 7F  ..A.".
std::string MemoryRowText(const Machine& machine, int row);

}  // namespace zev
