/*
 * Changes memory from the command line, either cell by cell or as a block. ModifyMemory pokes
 * bytes given on the command line or prompts for them, and both ways run through PokeTokens, which
 * advances the caller's address. FillBlock stores one byte over a range. The screen hook must be
 * set, as each command refreshes through it.
 */
#include "commands/memory_commands.h"

#include <cstdio>
#include <string>

#include "commands/parse_value.h"
#include "commands/sim_context.h"
#include "commands/tokenizer.h"
#include "simcore/execute.h"

namespace zev {
namespace {

constexpr uint32_t kLastAddress = kMemorySize - 1;

// Pokes the tokens from `first` on, from `address` upwards, while they are
// values and the address stays in memory. False when a non-value was met.
bool PokeTokens(SimContext& c, const CommandTokens& tokens, int first, uint32_t& address,
                bool refreshEach) {
  // Tokens ahead of a non-value are already written when false is returned. Tokens left over at
  // the end of memory are ignored and the result is true.
  for (int i = first; i < tokens.count && address <= kLastAddress; ++i) {
    const ParsedValue byte = ParseValue(c, tokens, i);
    if (byte.notAValue) return false;
    PokeCell(c.machine, address, byte.value & 0xFF);
    if (refreshEach) {
      c.machine.hooks.screen->RefreshPc();
      c.machine.hooks.screen->RefreshCodeArea();
    }
    ++address;
  }
  return true;
}

std::string CellPrompt(Machine& m, uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X = ", static_cast<unsigned>(address));
  return text + CellText(ReadCell(m, address)) + " ";
}

void ModifyInteractively(SimContext& c, uint32_t address) {
  std::string line;
  while (address <= kLastAddress) {
    c.sink.Write(CellPrompt(c.machine, address));
    if (!ReadCommandLine(c, line)) return;
    const CommandTokens tokens = Tokenize(line);
    // An empty line leaves this cell as it is and moves to the next.
    if (tokens.count == 0) {
      ++address;
      continue;
    }
    if (!PokeTokens(c, tokens, 0, address, true)) return;
  }
}

}  // namespace

void ModifyMemory(SimContext& c, const CommandArgs& args) {
  if (!args.notAValue) {
    uint32_t address = args.value;
    if (args.tokens.count > 2)
      PokeTokens(c, args.tokens, 2, address, false);
    else
      ModifyInteractively(c, address);
  }
  c.machine.hooks.screen->RefreshCodeArea();
  // Comes last so that it sees the bytes just poked.
  DecodeAtPc(c.machine);
}

void FillBlock(SimContext& c, const CommandArgs& args) {
  const ParsedValue end = ParseValue(c, args.tokens, 2);
  const ParsedValue byte = ParseValue(c, args.tokens, 3);
  // The end address is included, so equal start and end fill one cell; a reversed range fills
  // none.
  if (end.notAValue || byte.notAValue || end.value < args.value) return;
  for (uint32_t address = args.value; address <= end.value; ++address)
    StoreCell(c.machine, address, byte.value & 0xFF);
  c.machine.hooks.screen->RefreshCodeArea();
}

}  // namespace zev
