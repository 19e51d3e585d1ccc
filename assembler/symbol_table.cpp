/*
 * Keeps the symbols in a vector in definition order and finds them through a separate slot array
 * probed linearly. Insert and FindSymbol both hash the name and let SlotOf settle where it is or
 * would go. No symbol is removed, so a probe can stop at the first empty slot.
 */
#include "assembler/symbol_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tarn {

namespace {

constexpr std::size_t kFirstSlots = 4096;
constexpr int kFirstShift = 52;  // 64 - log2(kFirstSlots)
constexpr uint32_t kIndexBits = 22;  // up to four million symbols
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

// The tag is taken from the hash's low bits; the slot from its top bits.
uint32_t Tag(uint64_t hash) { return static_cast<uint32_t>(hash) & ~kIndexMask; }
uint32_t IndexOf(uint32_t slot) { return (slot & kIndexMask) - 1; }

}  // namespace

SymbolTable::SymbolTable() : slots_(kFirstSlots, kEmpty), shift_(kFirstShift) {}

uint64_t SymbolTable::Hash(const FixedName& name) {
  uint64_t a, b;
  std::memcpy(&a, name.text, 8);
  std::memcpy(&b, name.text + 8, 8);
  uint64_t h = a * 0x9E3779B97F4A7C15ull ^ b * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93ull;
  // Folds high bits down into bits 22 to 31, which Tag reads.
  return h ^ (h >> 29);
}

std::size_t SymbolTable::SlotOf(const FixedName& name, uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t slot = hash >> shift_;
  // Ends because Insert keeps at least half the slots empty; the mask wraps the probe from the
  // last slot to 0.
  for (;; slot = (slot + 1) & mask) {
    const uint32_t entry = slots_[slot];
    if (entry == kEmpty) return slot;
    if ((entry & ~kIndexMask) == Tag(hash) && symbols_[IndexOf(entry)].name == name) return slot;
  }
}

void SymbolTable::Grow() {
  slots_.assign(slots_.size() * 2, kEmpty);
  // Must change together with the slot count, or SlotOf would index with the wrong number of hash
  // bits.
  --shift_;
  for (uint32_t i = 0; i < symbols_.size(); ++i) {
    const uint64_t hash = Hash(symbols_[i].name);
    slots_[SlotOf(symbols_[i].name, hash)] = Tag(hash) | (i + 1);
  }
}

uint16_t* SymbolTable::Insert(const FixedName& name, uint16_t value) {
  if (symbols_.size() + 1 >= kIndexMask) throw std::bad_alloc();  // reported as out of memory
  // Comes before the slot is computed, since growing moves the entries. With 4096 slots the 2049th
  // symbol gives 4098 > 4096 and doubles them.
  if ((symbols_.size() + 1) * 2 > slots_.size()) Grow();  // at most half full
  const uint64_t hash = Hash(name);
  const std::size_t slot = SlotOf(name, hash);
  if (slots_[slot] != kEmpty) return nullptr;
  // The + 1 keeps a used slot from ever equalling kEmpty, even for index 0 with a zero tag.
  slots_[slot] = Tag(hash) | (static_cast<uint32_t>(symbols_.size()) + 1);
  symbols_.push_back({name, value});
  return &symbols_.back().value;
}

bool SymbolTable::FindSymbol(const FixedName& name, uint16_t& value) const {
  const uint32_t entry = slots_[SlotOf(name, Hash(name))];
  if (entry == kEmpty) return false;
  value = symbols_[IndexOf(entry)].value;
  return true;
}

std::vector<std::pair<std::string, uint16_t>> SymbolTable::Ascending() const {
  // Sorted on the names as two numbers in byte order, taken once.
  struct Key {
    uint64_t high, low;
    uint32_t index;
  };
  std::vector<Key> order;
  order.reserve(symbols_.size());
  for (uint32_t i = 0; i < symbols_.size(); ++i)
    order.push_back({symbols_[i].name.Word(0), symbols_[i].name.Word(1), i});
  // Names are unique, so no tie-break is needed.
  std::sort(order.begin(), order.end(), [](const Key& a, const Key& b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
  });
  std::vector<std::pair<std::string, uint16_t>> list;
  list.reserve(order.size());
  for (const Key& key : order) {
    const Symbol& symbol = symbols_[key.index];
    list.emplace_back(std::string(symbol.name.Trimmed()), symbol.value);
  }
  return list;
}

}  // namespace tarn
