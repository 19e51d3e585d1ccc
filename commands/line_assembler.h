#pragma once
// The ASM command's one-line assembler: a typed instruction becomes an
// input form ("LDA #^") that is looked up among the mnemonic rows, and its
// operand tokens are encoded by the row's operand class. Nothing here
// writes memory; the command pokes the bytes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/sim_context.h"

namespace zev {

struct AsmInputForm {
  std::string form;                   // at most 16 characters
  std::vector<std::string> operands;  // one per "^", each at most 16 characters
};

// Upper-cases the line and turns words and numbers into "^" marks, keeping
// the punctuation that distinguishes the addressing forms.
AsmInputForm BuildInputForm(std::string_view line);

enum class AsmStatus {
  kEmpty,     // nothing typed: keep the instruction that is there
  kNoMatch,   // no row reads like this: the command ends
  kImproper,  // an operand is not a value or out of range
  kAssembled,
};

struct AsmLine {
  AsmStatus status = AsmStatus::kEmpty;
  std::array<std::uint8_t, 3> bytes{};
  int length = 0;
};

// Assembles one typed line for the given address; operands go through
// ParseValue with the symbol lookup.
AsmLine AssembleLine(std::string_view line, std::uint16_t address, const SymbolLookup* symbols);

}  // namespace zev
