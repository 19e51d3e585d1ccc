/*
 * Collects written bytes in a string up to a capacity. The first write that does not fit sets a
 * lasting failure: later writes and patches are refused, and Close empties the string.
 */
#include "tests/assembler/reference/output_sink.h"

namespace tarn_reference {

bool MemorySink::Write(std::string_view bytes) {
  if (closed_ || failed_) return false;
  // Refused whole, never in part: with capacity 10 and 8 bytes held, a 3-byte write adds nothing.
  if (bytes_.size() + bytes.size() > capacity_) {
    failed_ = true;
    return false;
  }
  bytes_.append(bytes);
  return true;
}

bool MemorySink::Patch(std::size_t offset, std::string_view bytes) {
  if (closed_ || failed_ || offset + bytes.size() > bytes_.size()) return false;
  bytes_.replace(offset, bytes.size(), bytes);
  return true;
}

bool MemorySink::Close() {
  closed_ = true;
  if (failed_) bytes_.clear();  // a failed file does not survive
  return !failed_;
}

}  // namespace tarn_reference
