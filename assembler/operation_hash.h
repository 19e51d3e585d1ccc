#pragma once
// A perfect hash over the patterns of the operation table, built at compile
// time: each pattern falls into one of 128 buckets, and each bucket has a
// displacement chosen so that all its patterns land in free slots of a
// 512-slot table. A lookup is one hash, one probe and one 16-byte compare.

#include <array>
#include <cstdint>

#include "assembler/fixed_name.h"

namespace tarn {

struct OperationHash {
  static constexpr int kBuckets = 128;
  static constexpr int kSlots = 512;

  std::array<uint16_t, kBuckets> displacement{};
  std::array<uint16_t, kSlots> rowOfSlot{};  // 1-based row, 0 for a free slot
  bool built = false;

  static constexpr uint64_t Mix(const FixedName& name) {
    uint64_t h = name.Word(0) * 0x9E3779B97F4A7C15ull ^ name.Word(1) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 31);
  }
  static constexpr int BucketOf(uint64_t mixed) { return static_cast<int>(mixed >> 57); }
  static constexpr int SlotOf(uint64_t mixed, uint16_t displacement) {
    const uint64_t h = (mixed ^ (displacement * 0xFF51AFD7ED558CCDull)) * 0xC4CEB9FE1A85EC53ull;
    return static_cast<int>(h >> 55);
  }

  // Row 1..rows whose pattern equals name, or 0; rowName(r) is row r's pattern.
  template <typename RowName>
  constexpr int Find(const FixedName& name, RowName rowName) const {
    const uint64_t mixed = Mix(name);
    const uint16_t d = displacement[static_cast<std::size_t>(BucketOf(mixed))];
    const int row = rowOfSlot[static_cast<std::size_t>(SlotOf(mixed, d))];
    return row != 0 && rowName(row) == name ? row : 0;
  }

  // Places the largest buckets first; built stays false when no
  // displacement fits (the table's static_assert then fails the build).
  template <typename RowName>
  static constexpr OperationHash Build(int rows, RowName rowName) {
    OperationHash hash;
    std::array<int, kBuckets> size{};
    for (int r = 1; r <= rows; ++r) ++size[static_cast<std::size_t>(BucketOf(Mix(rowName(r))))];
    std::array<int, kBuckets> order{};
    for (int b = 0; b < kBuckets; ++b) order[static_cast<std::size_t>(b)] = b;
    for (int i = 1; i < kBuckets; ++i)  // insertion sort, largest first
      for (int j = i; j > 0 && size[static_cast<std::size_t>(order[j - 1])] < size[static_cast<std::size_t>(order[j])]; --j) {
        const int t = order[j - 1];
        order[j - 1] = order[j];
        order[j] = t;
      }
    for (int b : order) {
      if (size[static_cast<std::size_t>(b)] == 0) break;
      if (!PlaceBucket(hash, b, rows, rowName)) return hash;
    }
    hash.built = true;
    return hash;
  }

 private:
  template <typename RowName>
  static constexpr bool PlaceBucket(OperationHash& hash, int bucket, int rows, RowName rowName) {
    for (uint32_t d = 0; d < 0xFFFF; ++d) {
      std::array<int, 16> taken{};
      int count = 0;
      bool fits = true;
      for (int r = 1; r <= rows && fits; ++r) {
        const uint64_t mixed = Mix(rowName(r));
        if (BucketOf(mixed) != bucket) continue;
        const int slot = SlotOf(mixed, static_cast<uint16_t>(d));
        fits = hash.rowOfSlot[static_cast<std::size_t>(slot)] == 0 && count < 16;
        for (int k = 0; k < count && fits; ++k) fits = taken[static_cast<std::size_t>(k)] != slot;
        if (fits) taken[static_cast<std::size_t>(count++)] = slot;
      }
      if (!fits) continue;
      for (int r = 1; r <= rows; ++r) {
        const uint64_t mixed = Mix(rowName(r));
        if (BucketOf(mixed) == bucket)
          hash.rowOfSlot[static_cast<std::size_t>(SlotOf(mixed, static_cast<uint16_t>(d)))] = static_cast<uint16_t>(r);
      }
      hash.displacement[static_cast<std::size_t>(bucket)] = static_cast<uint16_t>(d);
      return true;
    }
    return false;
  }
};

}  // namespace tarn
