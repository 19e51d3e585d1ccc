#pragma once
// Instruction text from memory cells: the bytes and template of one
// instruction (the register line), and the 41-character lines of DASM, ASM
// and the CODE window. Cells are only peeked, so disassembling never
// disturbs the chip.

#include <cstddef>
#include <cstdint>
#include <string>

#include "commands/sim_context.h"
#include "simcore/machine.h"

namespace zev {

inline constexpr int kDisassemblyWidth = 41;

// What the disassembler reads: the chip's cells (peeked only), and the
// names of values (nullptr: no names known).
struct DisassemblySource {
  const Machine& machine;
  const SymbolLookup* symbols = nullptr;
};

inline constexpr std::size_t kSymbolFieldWidth = 16;

// 0 is "PORTA"; otherwise the symbol carrying the value, blank-padded to 16
// as names are stored (a longer one stays whole), or four hex digits.
std::string SymbolicAddress(const DisassemblySource& source, std::uint16_t value);

// The same without the padding, for texts that go on after the name.
std::string TrimmedSymbolicAddress(const DisassemblySource& source, std::uint16_t value);

// Seven columns of bytes, then the template with its operands.
std::string FormatInstruction(const DisassemblySource& source, std::uint16_t address);

struct DisassembledLine {
  std::string text;      // exactly 41 characters
  std::uint16_t next;    // address of the following instruction
};

// The address (or its symbol, cut to 11), a blank and FormatInstruction.
DisassembledLine DisassembleLine(const DisassemblySource& source, std::uint16_t address);

// The instruction text of the register line, with the symbol names the
// context knows at the time (a map may be loaded or cleared in between).
class RegisterLineText : public InstructionText {
 public:
  explicit RegisterLineText(const SimContext& context) : context_(context) {}
  std::string FormatInstruction(const Machine& machine, std::uint16_t address) override;

 private:
  const SimContext& context_;
};

}  // namespace zev
