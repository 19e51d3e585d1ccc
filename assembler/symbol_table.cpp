#include "assembler/symbol_table.h"

#include <algorithm>
#include <cstring>

namespace tarn {

namespace {

constexpr std::size_t kFirstSlots = 1024;
constexpr int kFirstShift = 54;  // 64 - log2(kFirstSlots)

uint64_t Tag(uint64_t hash) { return hash & 0xFFFFFFFF00000000ull; }
uint32_t IndexOf(uint64_t slot) { return static_cast<uint32_t>(slot) - 1; }

}  // namespace

SymbolTable::SymbolTable() : slots_(kFirstSlots, kEmpty), shift_(kFirstShift) {}

uint64_t SymbolTable::Hash(const FixedName& name) {
  uint64_t a, b;
  std::memcpy(&a, name.text, 8);
  std::memcpy(&b, name.text + 8, 8);
  uint64_t h = a * 0x9E3779B97F4A7C15ull ^ b * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  return h ^ (h >> 29);
}

std::size_t SymbolTable::SlotOf(const FixedName& name, uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash >> shift_;
  for (;; slot = (slot + 1) & mask) {
    const uint64_t entry = slots_[slot];
    if (entry == kEmpty) return slot;
    if (Tag(entry) == Tag(hash) && symbols_[IndexOf(entry)].name == name) return slot;
  }
}

void SymbolTable::Grow() {
  slots_.assign(slots_.size() * 2, kEmpty);
  --shift_;
  for (uint32_t i = 0; i < symbols_.size(); ++i) {
    const uint64_t hash = Hash(symbols_[i].name);
    slots_[SlotOf(symbols_[i].name, hash)] = Tag(hash) | (i + 1);
  }
}

uint16_t* SymbolTable::Insert(const FixedName& name, uint16_t value) {
  if ((symbols_.size() + 1) * 2 > slots_.size()) Grow();  // at most half full
  const uint64_t hash = Hash(name);
  const std::size_t slot = SlotOf(name, hash);
  if (slots_[slot] != kEmpty) return nullptr;
  slots_[slot] = Tag(hash) | (static_cast<uint32_t>(symbols_.size()) + 1);
  symbols_.push_back({name, value});
  return &symbols_.back().value;
}

bool SymbolTable::FindSymbol(const FixedName& name, uint16_t& value) const {
  const uint64_t entry = slots_[SlotOf(name, Hash(name))];
  if (entry == kEmpty) return false;
  value = symbols_[IndexOf(entry)].value;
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
