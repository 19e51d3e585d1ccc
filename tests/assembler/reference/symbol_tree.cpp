/*
 * Stores symbols in a map ordered by name, so the listing needs no sorting step.
 */
#include "tests/assembler/reference/symbol_tree.h"

namespace tarn_reference {

uint16_t* SymbolTree::Insert(const FixedName& name, uint16_t value) {
  // try_emplace leaves an existing value untouched. The returned pointer survives later inserts,
  // because map nodes do not move.
  auto [at, inserted] = nodes_.try_emplace(name, value);
  return inserted ? &at->second : nullptr;
}

// On a miss, value keeps what the caller put there.
bool SymbolTree::FindSymbol(const FixedName& name, uint16_t& value) const {
  auto at = nodes_.find(name);
  if (at == nodes_.end()) return false;
  value = at->second;
  return true;
}

std::vector<std::pair<std::string, uint16_t>> SymbolTree::Ascending() const {
  std::vector<std::pair<std::string, uint16_t>> list;
  list.reserve(nodes_.size());
  for (const auto& [name, value] : nodes_) list.emplace_back(std::string(name.Trimmed()), value);
  return list;
}

}  // namespace tarn_reference
