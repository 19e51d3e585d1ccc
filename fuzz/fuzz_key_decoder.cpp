// The bytes a terminal sends, decoded into keys as the terminal keyboard
// does: whatever has arrived is decoded, an unfinished sequence waits, and
// once the input goes quiet the rest is settled. Input: an option byte, a
// byte that picks the sizes of the reads, then the terminal's bytes. The
// keys must not depend on how the bytes were cut into reads, every step
// must use bytes it was given, and settling must always end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/key_decoder.h"

namespace {

using plat::DecodeResult;
using plat::DecodeStatus;
using plat::Key;

// Decodes what is buffered; with stalled, until nothing is left.
void Decode(std::string& bytes, bool stalled, const plat::KeyDecoderOptions& options, std::vector<Key>& keys) {
  while (!bytes.empty()) {
    const DecodeResult result = stalled ? plat::DecodeStalled(bytes, options) : plat::DecodeKey(bytes, options);
    if (result.status == DecodeStatus::kIncomplete) {
      fuzz::Check(!stalled, "settling the quiet input left bytes unfinished");
      fuzz::Check(result.length == 0, "an unfinished sequence claims bytes");
      return;
    }
    fuzz::Check(result.length >= 1 && result.length <= bytes.size(), "a key used bytes it was not given");
    if (result.status == DecodeStatus::kKey) {
      keys.push_back(result.key);
      if (result.key.Extended()) {
        for (int state = 0; state < 16; state += 4) {
          const Key shifted = plat::WithConsoleShiftState(result.key, state);
          fuzz::Check(shifted.Extended(), "the console shift state made a character of a key");
        }
      }
    }
    bytes.erase(0, result.length);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2 || size > 512) return 0;
  plat::KeyDecoderOptions options;
  options.utf8 = (data[0] & 1) != 0;
  options.linuxConsole = (data[0] & 2) != 0;
  options.rxvt = (data[0] & 4) != 0;
  uint32_t cuts = data[1] * 2654435761u + 1;
  const std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

  std::string bytes(input);
  std::vector<Key> whole;
  Decode(bytes, false, options, whole);
  Decode(bytes, true, options, whole);

  std::vector<Key> pieces;
  bytes.clear();
  for (std::size_t at = 0; at < input.size();) {
    cuts = cuts * 1103515245u + 12345u;
    const std::size_t n = 1 + (cuts >> 16) % 7;
    bytes.append(input.substr(at, n));
    at += n;
    Decode(bytes, false, options, pieces);
  }
  Decode(bytes, true, options, pieces);
  fuzz::Check(pieces == whole, "the keys depend on how the bytes were cut into reads");
  return 0;
}
