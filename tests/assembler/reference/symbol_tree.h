#pragma once
// The user symbols of one assembly: 16-character names, each defined once
// (in pass 1), looked up in both passes and listed in ascending name order.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/assembler/reference/expressions.h"
#include "tests/assembler/reference/fixed_name.h"

namespace tarn_reference {

class SymbolTree final : public SymbolLookup {
 public:
  // The value slot of the new symbol, or nullptr when the name exists.
  uint16_t* Insert(const FixedName& name, uint16_t value);
  bool FindSymbol(const FixedName& name, uint16_t& value) const override;
  bool Empty() const { return nodes_.empty(); }
  std::size_t Size() const { return nodes_.size(); }
  std::vector<std::pair<std::string, uint16_t>> Ascending() const;

 private:
  // A balanced binary tree, so labels written in ascending order (the
  // common case) do not degrade the search.
  std::map<FixedName, uint16_t> nodes_;
};

}  // namespace tarn_reference
