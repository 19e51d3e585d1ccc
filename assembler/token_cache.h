#pragma once
// Macro body lines split and reduced to their pattern once, on their first
// expansion: later expansions replay the fields, the pattern and the
// operand texts (before argument substitution) instead of scanning the
// stored text again. Lines being skipped are neither stored nor replayed.

#include <cstdint>
#include <string>
#include <vector>

#include "assembler/fixed_name.h"
#include "assembler/pattern_builder.h"
#include "assembler/source_input.h"

namespace tarn {

// What a replay gives besides the fields, pattern and operand texts.
struct ReplayedTokens {
  int row = -1;                 // the pattern's operation table row; -1 until known
  uint64_t withPercent = ~0ull;  // bit k: operand k holds a '%' (every bit when not known)
};

class TokenCache {
 public:
  // False when line `index` has not been stored yet. The fields point into
  // line.normal, which must hold the same normalised text as when stored.
  bool Replay(std::size_t index, const SourceLine& line, SplitFields& fields, FixedName& pattern,
              ParameterList& parameters, ReplayedTokens& replayed) const;
  void Store(std::size_t index, const SourceLine& line, const SplitFields& fields, const FixedName& pattern,
             const ParameterList& parameters);
  // The row the stored pattern of line `index` was found at.
  void StoreRow(std::size_t index, int row);

 private:
  struct Span {
    uint16_t at = 0;
    uint16_t length = 0;
  };
  struct Entry {
    bool valid = false;
    bool hasLabel = false;
    bool hasOperation = false;
    Span label, word, operands;
    FixedName pattern;
    std::size_t firstParameter = 0;  // into parameters_
    int parameterCount = 0;
    int row = -1;
    uint64_t withPercent = 0;
  };
  struct TextSpan {
    uint32_t at = 0;
    uint16_t length = 0;
  };
  std::vector<Entry> entries_;
  std::vector<TextSpan> parameters_;  // into texts_
  std::string texts_;
};

}  // namespace tarn
