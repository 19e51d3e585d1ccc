#pragma once
// Breakpoints by address, which double as write watches, and the three
// one-shot register breakpoints. The data lives in the machine because every
// step consults it.

#include <array>
#include <cstdint>

namespace zev {

struct BreakpointEntry {
  std::uint8_t marker = 0;  // 0 none; a debug map module number, or 'c'
  std::uint16_t line = 0;   // source line number, 0 for 'c'
};

class BreakpointTable {
 public:
  static constexpr std::uint32_t kEntries = 4096;  // addresses 0..$FFF

  // An address above $FFF never has an entry.
  bool BreakpointAt(std::uint32_t address) const {
    return address < kEntries && ((present_[address >> 6] >> (address & 63)) & 1) != 0;
  }
  // Whether any of the addresses 0..63 selected by `mask` has an entry.
  bool AnyInFirst64(std::uint64_t mask) const { return (present_[0] & mask) != 0; }
  const BreakpointEntry& Entry(std::uint16_t address) const { return entries_[address & 0xFFF]; }
  void Set(std::uint16_t address, std::uint8_t marker, std::uint16_t line) {
    address &= 0xFFF;
    entries_[address] = {marker, line};
    Mark(address, marker != 0);
  }
  void Remove(std::uint16_t address) { Set(address, 0, 0); }
  void Clear() {
    entries_.fill({});
    present_.fill(0);
  }

 private:
  std::array<BreakpointEntry, kEntries> entries_{};
  // One bit per entry with a marker: the step tests these, not the entries.
  std::array<std::uint64_t, kEntries / 64> present_{};

  void Mark(std::uint16_t address, bool present) {
    const std::uint64_t bit = std::uint64_t{1} << (address & 63);
    present_[address >> 6] = present ? present_[address >> 6] | bit : present_[address >> 6] & ~bit;
  }
};

// BREAKA / BREAKX / BREAKSP: disarmed when they fire.
struct RegisterBreakpoint {
  bool armed = false;
  std::uint8_t value = 0;
};

}  // namespace zev
