#include "assembler/symbol_table.h"

#include <algorithm>
#include <cstring>

namespace tarn {

namespace {
constexpr std::size_t kFirstSlots = 1024;
}  // namespace

SymbolTable::SymbolTable() : slots_(kFirstSlots, kEmpty), mask_(kFirstSlots - 1) {}

uint64_t SymbolTable::Hash(const FixedName& name) {
  uint64_t a, b;
  std::memcpy(&a, name.text, 8);
  std::memcpy(&b, name.text + 8, 8);
  uint64_t h = (a ^ (b * 0x9E3779B97F4A7C15ull)) * 0xC2B2AE3D27D4EB4Full;
  return h ^ (h >> 29);
}

std::size_t SymbolTable::SlotOf(const FixedName& name, uint64_t hash) const {
  std::size_t slot = hash & mask_;
  while (slots_[slot] != kEmpty && !(symbols_[slots_[slot]].name == name)) slot = (slot + 1) & mask_;
  return slot;
}

void SymbolTable::Grow() {
  const std::size_t size = slots_.size() * 2;
  slots_.assign(size, kEmpty);
  mask_ = size - 1;
  for (uint32_t i = 0; i < symbols_.size(); ++i) slots_[SlotOf(symbols_[i].name, Hash(symbols_[i].name))] = i;
}

uint16_t* SymbolTable::Insert(const FixedName& name, uint16_t value) {
  if ((symbols_.size() + 1) * 2 > slots_.size()) Grow();  // at most half full
  const std::size_t slot = SlotOf(name, Hash(name));
  if (slots_[slot] != kEmpty) return nullptr;
  slots_[slot] = static_cast<uint32_t>(symbols_.size());
  symbols_.push_back({name, value});
  return &symbols_.back().value;
}

bool SymbolTable::FindSymbol(const FixedName& name, uint16_t& value) const {
  const uint32_t index = slots_[SlotOf(name, Hash(name))];
  if (index == kEmpty) return false;
  value = symbols_[index].value;
  return true;
}

std::vector<std::pair<std::string, uint16_t>> SymbolTable::Ascending() const {
  std::vector<const Symbol*> order;
  order.reserve(symbols_.size());
  for (const Symbol& symbol : symbols_) order.push_back(&symbol);
  std::sort(order.begin(), order.end(), [](const Symbol* a, const Symbol* b) { return a->name < b->name; });
  std::vector<std::pair<std::string, uint16_t>> list;
  list.reserve(order.size());
  for (const Symbol* symbol : order) list.emplace_back(std::string(symbol->name.Trimmed()), symbol->value);
  return list;
}

}  // namespace tarn
