// The key table: key sequences (1..4 key bytes, an extended key being 0 and
// its scan code) to command codes, stored as the block behind "KEYBOARD
// INSTALLATION AREA" so the program file can be patched:
//   offset 0   27 bytes  length-prefixed signature
//   offset 27   2 bytes  table size, 512, little-endian
//   offset 29 512 bytes  entries (n, n key bytes, command), then 0, zero fill
// The first entry whose bytes agree with what was typed decides.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarn {

inline constexpr int kKeyTableSignatureSize = 27;
inline constexpr int kKeyTableEntriesOffset = 29;
inline constexpr int kKeyTableSize = 512;
inline constexpr int kKeyTableBlockSize = kKeyTableEntriesOffset + kKeyTableSize;
inline constexpr int kMaxKeysPerEntry = 4;

using KeyTableBlock = std::array<uint8_t, kKeyTableBlockSize>;

// The block built into the program.
extern const KeyTableBlock kKeyTableBlock;

enum class KeyMatch { kFound, kIncomplete, kNone };

// The folding rule for a key after the first of a sequence whose previous
// byte is not 0: a..z to A..Z, then A..Z to ^A..^Z; so ^K b, ^K B and ^K ^B
// are one sequence and ^K 0 stays ^K '0'. Extended scan codes stay.
uint8_t FoldKey(uint8_t previous, uint8_t key);

class KeyTable {
 public:
  explicit KeyTable(const KeyTableBlock& block = kKeyTableBlock) : block_(block), abortKey_(FindAbortKey()) {}

  // Matches the key bytes typed so far; on kFound, *code is the command.
  KeyMatch Match(const uint8_t* keys, int count, uint8_t* code) const;
  // The first key sequence bound to code (empty when none).
  std::string KeysFor(uint8_t code) const;
  // The abort key: the first single-key entry bound to command 192, ^U
  // when there is none.
  uint8_t AbortKey() const { return abortKey_; }
  // The longest entry's key count.
  int LongestEntry() const;
  const KeyTableBlock& Block() const { return block_; }

 private:
  template <typename Visit>
  void ForEachEntry(Visit visit) const;
  uint8_t FindAbortKey() const;

  KeyTableBlock block_;
  uint8_t abortKey_;  // looked for once: the editor asks at every keyboard poll
};

}  // namespace tarn
