#pragma once
// The user symbols of one assembly: 16-character names, each defined once
// (in pass 1), looked up in both passes and listed in ascending name order.
// An open-addressing hash table over names stored inline; the order for
// the listing is made once, at the end.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "assembler/expressions.h"
#include "assembler/fixed_name.h"

namespace tarn {

class SymbolTable final : public SymbolLookup {
 public:
  SymbolTable();
  // The value slot of the new symbol, or nullptr when the name exists. The
  // slot stays valid until the next Insert.
  uint16_t* Insert(const FixedName& name, uint16_t value);
  bool FindSymbol(const FixedName& name, uint16_t& value) const override;
  bool Empty() const { return symbols_.empty(); }
  std::size_t Size() const { return symbols_.size(); }
  std::vector<std::pair<std::string, uint16_t>> Ascending() const;

 private:
  struct Symbol {
    FixedName name;
    uint16_t value;
  };
  // A slot holds the top 10 bits of the name's hash and, below them, the
  // symbol's index + 1, so most probes that miss never touch a name.
  static constexpr uint32_t kEmpty = 0;

  static uint64_t Hash(const FixedName& name);
  // The slot holding name, or the empty slot where it would go.
  std::size_t SlotOf(const FixedName& name, uint64_t hash) const;
  void Grow();

  std::vector<Symbol> symbols_;  // in definition order
  std::vector<uint32_t> slots_;
  int shift_ = 0;  // 64 - log2(slot count): the slot is the hash's top bits
};

}  // namespace tarn
