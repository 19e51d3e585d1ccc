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
    return address < kEntries && entries_[address].marker != 0;
  }
  const BreakpointEntry& Entry(std::uint16_t address) const { return entries_[address & 0xFFF]; }
  void Set(std::uint16_t address, std::uint8_t marker, std::uint16_t line) {
    entries_[address & 0xFFF] = {marker, line};
  }
  void Remove(std::uint16_t address) { entries_[address & 0xFFF] = {}; }
  void Clear() { entries_.fill({}); }

 private:
  std::array<BreakpointEntry, kEntries> entries_{};
};

// BREAKA / BREAKX / BREAKSP: disarmed when they fire.
struct RegisterBreakpoint {
  bool armed = false;
  std::uint8_t value = 0;
};

}  // namespace zev
