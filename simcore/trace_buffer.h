#pragma once
// The trace ring: the last 1024 PCs, or the last 256 groups of PC, A, X
// and SP in full trace. Empty words hold $FFFF.

#include <array>
#include <cstdint>

namespace zev {

class TraceBuffer {
 public:
  static constexpr std::uint16_t kWords = 1024;
  static constexpr std::uint16_t kEmpty = 0xFFFF;

  bool on = false;    // TRACE
  bool full = false;  // TRACEFULL: four words per step

  void Clear() {
    words_.fill(kEmpty);
    index_ = 0;
  }
  void Push(std::uint16_t word) {
    words_[index_] = word;
    index_ = (index_ + 1) & (kWords - 1);
  }
  std::uint16_t Word(std::uint16_t position) const { return words_[position & (kWords - 1)]; }
  std::uint16_t Index() const { return index_; }  // next word to write, 0..1023

 private:
  std::array<std::uint16_t, kWords> words_ = Filled();
  std::uint16_t index_ = 0;

  static constexpr std::array<std::uint16_t, kWords> Filled() {
    std::array<std::uint16_t, kWords> words{};
    words.fill(kEmpty);
    return words;
  }
};

}  // namespace zev
