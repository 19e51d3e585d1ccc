#pragma once
// The workbench's working settings: the assembler options of one assembly
// and the serial line of the terminal. They live in memory for the run,
// are changed only through the menu, and are never written to disk.

#include "assembler/assembler.h"

namespace tarn {

struct LineSettings {
  int port = 1;        // COM1 or COM2
  int baud = 9600;     // 110 .. 19200
  char parity = 'N';   // 'N', 'E' or 'O'
  int dataBits = 8;    // 7 or 8
  int stopBits = 1;    // 1 or 2
  constexpr bool operator==(const LineSettings&) const = default;
};

struct WorkbenchSettings {
  AssemblerOptions assembler;
  LineSettings line;
};

// The settings at start-up: the configuration's values, with Object .s19,
// Listing on and Debug map on whatever the configuration holds for them.
WorkbenchSettings StartSettings(const WorkbenchSettings& configured);

}  // namespace tarn
