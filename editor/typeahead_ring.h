// The typeahead ring: 256 key bytes between the keyboard and the key
// interpreter. Keys the program pushes back itself (stuffed keys) sit at
// the front; while any are pending, commands skip their screen updates.
#pragma once

#include <array>
#include <cstdint>

namespace tarn {

class TypeaheadRing {
 public:
  bool Empty() const { return read_ == write_; }
  bool Full() const { return static_cast<uint8_t>(write_ + 1) == read_; }
  int Count() const { return static_cast<uint8_t>(write_ - read_); }
  // At the back, as a key typed after the others; false when full.
  bool Put(uint8_t key);
  // In front of the read index; false when full.
  bool PushBack(uint8_t key);
  // The next key (the ring must not be empty); counts down StuffedCount.
  uint8_t Take();
  uint8_t Peek() const { return bytes_[read_]; }
  void Flush();

  int StuffedCount = 0;

 private:
  std::array<uint8_t, 256> bytes_{};
  uint8_t read_ = 0;
  uint8_t write_ = 0;
};

}  // namespace tarn
