#pragma once
// The 68HC05K operation table: every instruction form and directive as a
// 16-character pattern ("LDA #^", "BRSET ^,^,^"), sorted by byte value and
// found by binary search, plus the cycle count of every opcode.

#include <array>
#include <cstdint>
#include <string_view>

#include "tests/assembler/reference/fixed_name.h"

namespace tarn_reference {

enum class FormCode : uint8_t {
  // Machine instructions.
  kInherent,
  kFixed,
  kRelative,
  kBit,
  kBitBranch,
  kDirectOrExtended,
  kAutoOffset,
  // Directives; their length is computed by the driver.
  kBase,
  kCycleAdderOff,
  kCycleAdderOn,
  kDefineBytes,   // DB, FCB
  kDefineWords,   // DW, FDB
  kReserve,       // DS, RMB
  kPage,          // PAGE, EJECT
  kElseIf,
  kEnd,
  kEndIf,
  kEqu,
  kHeader,
  kIf,
  kIfNot,
  kInclude,
  kList,
  kMacro,
  kMacroEnd,
  kNoList,
  kOrg,
  kPageLength,
  kPageWidth,
  kRamEnd,
  kRamLoc,
  kRamStart,
  kSet,
  kSetNot,
  kSubheader,
};

constexpr bool IsInstruction(FormCode form) { return form <= FormCode::kAutoOffset; }

struct OperationEntry {
  FixedName pattern;
  uint8_t opcodes[3];  // alternatives of size-choosing forms: short, long, longest
  uint8_t length;      // maximum bytes produced; 0 for directives
  FormCode form;
};

inline constexpr int kOperationRows = 323;

// Row n (1-based) of the sorted table.
const OperationEntry& OperationRow(int row);
// Binary search; the row number, or 0 when the pattern is in no row.
int LookupOperation(const FixedName& pattern);

// Execution cycles of each opcode byte, 0 for codes that are no instruction.
const std::array<uint8_t, 256>& CycleTable();

}  // namespace tarn_reference
