/*
 * Moves key bytes through one-byte indices that wrap at 256 by themselves; one slot stays unused,
 * so equal indices mean empty, not full.
 */
#include "editor/typeahead_ring.h"

namespace tarn {

bool TypeaheadRing::Put(uint8_t key) {
  if (Full()) return false;
  bytes_[write_++] = key;
  return true;
}

bool TypeaheadRing::PushBack(uint8_t key) {
  if (Full()) return false;
  bytes_[--read_] = key;
  return true;
}

uint8_t TypeaheadRing::Take() {
  const uint8_t key = bytes_[read_++];
  if (StuffedCount > 0) --StuffedCount;
  return key;
}

void TypeaheadRing::Flush() {
  read_ = write_;
  StuffedCount = 0;
}

}  // namespace tarn
