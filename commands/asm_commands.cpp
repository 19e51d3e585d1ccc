#include "commands/asm_commands.h"

#include <array>
#include <string>

#include "commands/disassembler.h"
#include "commands/line_assembler.h"
#include "commands/parse_value.h"
#include "simcore/execute.h"
#include "simcore/sim_errors.h"

namespace zev {

namespace {

constexpr SimMessage kMessageImproper = SimMessage::ImproperParameter;
constexpr std::uint16_t kAsmAddressMask = 0x3FFF;
constexpr int kDefaultListBytes = 3;

DisassemblySource SourceOf(const SimContext& c) { return {c.machine, c.symbols}; }

void PrintListed(SimContext& c, const std::string& text) {
  c.sink.WriteLine(text);
  c.machine.hooks.messages->EchoWriteLine(text);
}

// DASM [start [end]]: without an end, one to three instructions from where
// the last listing stopped.
void Disassemble(SimContext& c, const CommandArgs& args) {
  if (!args.notAValue) c.state.dasmAddress = args.value % kMemorySize;
  const ParsedValue end = ParseValue(c, args.tokens, 2);
  const DisassemblySource source = SourceOf(c);
  std::uint32_t current = c.state.dasmAddress;
  if (end.notAValue) {
    // Counted in bytes, so a listing near $3FF wraps to $000 instead of
    // comparing against an end that already wrapped.
    for (int listed = 0; listed < kDefaultListBytes;) {
      const DisassembledLine line = DisassembleLine(source, static_cast<std::uint16_t>(current));
      PrintListed(c, line.text);
      listed += line.next - current;
      current = line.next % kMemorySize;
    }
  } else {
    // An end beyond $3FF lists what lies there: unimplemented cells.
    while (current < end.value) {
      const DisassembledLine line = DisassembleLine(source, static_cast<std::uint16_t>(current));
      PrintListed(c, line.text);
      current = line.next;
    }
  }
  c.state.dasmAddress = static_cast<std::uint16_t>(current % kMemorySize);
}

void PokeBytes(SimContext& c, std::uint16_t address, const AsmLine& assembled) {
  for (int i = 0; i < assembled.length; ++i) {
    PokeCell(c.machine, static_cast<std::uint32_t>(address) + i, assembled.bytes[i]);
  }
}

bool NearPc(const Machine& machine, std::uint16_t address) {
  return address >= machine.PC && address - machine.PC < 32;
}

// One ASM line; false when the command ends.
bool AssembleOne(SimContext& c, const DisassemblySource& source) {
  const std::uint16_t current = c.state.asmAddress;
  const DisassembledLine shown = DisassembleLine(source, current);
  c.sink.Write(shown.text);
  std::string typed;
  if (!ReadCommandLine(c, typed)) return false;

  const AsmLine assembled = AssembleLine(typed, current, c.symbols);
  switch (assembled.status) {
    case AsmStatus::kEmpty:
      c.state.asmAddress = static_cast<std::uint16_t>(shown.next & kAsmAddressMask);
      return true;
    case AsmStatus::kNoMatch:
      return false;
    case AsmStatus::kImproper:
      ReportSimError(c.machine, kMessageImproper);
      return true;
    case AsmStatus::kAssembled:
      break;
  }
  PokeBytes(c, current, assembled);
  if (NearPc(c.machine, current)) c.machine.hooks.screen->RefreshCodeArea();
  c.sink.WriteLine(DisassembleLine(source, current).text);
  c.state.asmAddress = static_cast<std::uint16_t>((current + assembled.length) & kAsmAddressMask);
  return true;
}

// ASM [address]: the program's own write watches must not fire while code
// is typed in over them.
void Assemble(SimContext& c, const CommandArgs& args) {
  c.machine.WriteWatchSuppressed = true;
  if (!args.notAValue) c.state.asmAddress = args.value & kAsmAddressMask;
  const DisassemblySource source = SourceOf(c);
  while (AssembleOne(c, source)) {
  }
  c.machine.WriteWatchSuppressed = false;
  // The register line follows the typing whatever LISTON says, decoded
  // afresh since the bytes at the PC may just have changed.
  const bool listing = c.machine.ListingOn;
  c.machine.ListingOn = true;
  DecodeAtPc(c.machine);
  c.machine.ListingOn = listing;
}

constexpr std::array kBindings = {
    CommandBinding{CommandCode::kDasm, Disassemble},
    CommandBinding{CommandCode::kAsm, Assemble},
};

}  // namespace

std::span<const CommandBinding> AsmCommandBindings() { return kBindings; }

}  // namespace zev
