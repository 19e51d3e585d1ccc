/*
 * Turns message numbers into text and sends them to the machine's message hook, with a printer
 * copy for numbered messages and location prefixes. A located error takes two calls: the prefix,
 * built from ErrorLocation and left without a line end, then the numbered message that completes
 * the line. ErrorLocation must therefore be set before the prefix is requested. Reporting alone
 * does not stop a run; ReportReadError sets HaltRequested itself.
 */
#include "simcore/sim_errors.h"

#include <array>
#include <string>

#include "simcore/cell_value.h"
#include "simcore/machine.h"

namespace zev {
namespace {

// Numbered from 1; several are kept for numbering only and never raised.
constexpr std::array<std::string_view, kSimMessageCount> kMessages = {
    "Unrecognizable or improper parameter value.",
    "UNDEFINED opcode encountered.",
    "Unimplemented opcode encountered - consult system programmer.",
    "Preset breakpoint encountered. ",
    "Operator interrupt.",
    "Uninitialized (XX) opcode.",
    "Checksum error ",
    "Invalid error call - consult system programmer.",
    "RAM address too large.",
    "Attempt to use undefined stack pointer on INTR instruction.",
    "Attempt to skip next unspecified instruction.",
    "Attempt to use undefined stack pointer on JSR instruction.",
    "Attempt to use undefined stack pointer on interrupt.",
    "Attempt to write to unimplemented (UU) memory. ",
    "Attempt to write to ROM.",
    "No such command.",
    "Attempt to execute from unimplemented (UU) ROM.",
    "Attempt to use the uninitialized (XX) accumulator.",
    "Missing file name. ",
    "Attempt to use uninitialized (XX) memory.",
    "Attempt to use unimplemented (UU) memory.",
    "MEMORY write watch encountered.",
    "Attempt to set inappropriate timer/counter mode.",
    "RAM address space exceeded.",
    "ROM address space exceeded.",
    "Assembly terminated - opcode form not valid.",
    "Attempt to use the uninitialized (XX) X register.",
    "Attempt to write to a read-only memory.",
    "Attempt to write value to Timer Counter Register.",
    "Attempt to write stack value(s) to invalid RAM location(s).",
    "Undefined stack pointer on RET, RETI or RETSK instruction.",
    "Attempt to use invalid stack value(s) on RET, RETI or RETSK",
    "TCAP is not defined.",
    "Port input is not defined.",
    "Port output register is not defined, DDR is all output.",
    "Interrupt processing failed.",
    "Reading unimplemented RAM will cause simulator to halt.",
    "Port input or output is undefined.",
    "Can not set both Z and N to 1.",
    "PC value specified is out of legal address range.",
    "STOP mode entered.",
    "Attempt to set stack pointer out of allowed range.",
    "ILADR Illegal Address Reset.",
    "Can only write to MOR register in Expanded Test Mode.",
    "COP timer overflow - chip reset!",
    "Breakpoint on Accumulator encountered.",
    "Breakpoint on X register encountered.",
    "Breakpoint on Stack Pointer encountered.",
    "PC value undefined, check vectors and reset processor.",
};

std::string LocationPrefix(std::uint16_t location, bool shortForm) {
  return "At location " + (shortForm ? Hex2(location) : Hex4(location)) + " - ";
}

}  // namespace

// Message numbers start at 1 and the array at 0, so 49 reads index 48. The range test keeps 0,
// negatives and the prefix codes 98 and 99 from indexing outside the table.
std::string_view SimMessageText(int n) {
  if (n < 1 || n > kSimMessageCount) return {};
  return kMessages[n - 1];
}

void ReportSimError(Machine& machine, SimMessage message) {
  MessageOutput& out = *machine.hooks.messages;
  const int n = static_cast<int>(message);
  if (n >= 1 && n <= kSimMessageCount) {
    // The hook learns the number before the bell and the text, so its owner can act on the number
    // first.
    out.Numbered(n);
    out.Bell();
    out.WriteLine(kMessages[n - 1]);
    out.EchoWriteLine(kMessages[n - 1]);
    return;
  }
  // The prefix codes lie above kSimMessageCount, so they get past the table branch and reach this
  // one. Neither rings the bell nor calls Numbered, which leaves both to the message that follows.
  if (message == SimMessage::LocationPrefix || message == SimMessage::ShortLocationPrefix) {
    const std::string prefix = LocationPrefix(machine.ErrorLocation, message == SimMessage::ShortLocationPrefix);
    out.Write(prefix);
    out.EchoWrite(prefix);
    return;
  }
  // The text is fetched directly because passing InvalidErrorCall back through this routine would
  // take the numbered branch, with its bell and printer copy.
  out.WriteLine(SimMessageText(static_cast<int>(SimMessage::InvalidErrorCall)));
}

void ReportReadError(Machine& machine, std::uint32_t address) {
  // Only the low 16 bits are kept for display, while the test below uses the full address: $10010
  // prints as location 0010 but is still reported as unimplemented.
  machine.ErrorLocation = static_cast<std::uint16_t>(address);
  ReportSimError(machine, SimMessage::LocationPrefix);
  // The size comparison comes first so that an address past the end of memory never indexes cells.
  const bool uninitialised = address < kMemorySize && machine.memory.cells[address] == kCellXX;
  ReportSimError(machine, uninitialised ? SimMessage::UninitializedMemory : SimMessage::UnimplementedMemory);
  machine.HaltRequested = true;
}

}  // namespace zev
