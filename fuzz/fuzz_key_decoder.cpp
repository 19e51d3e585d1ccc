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

using plat::Key;

// The terminal keyboard's decoding of what is buffered; with stalled, the
// rest is settled and nothing may be left.
void Decode(std::string& bytes, bool stalled, const plat::KeyDecoderOptions& options, std::vector<Key>& keys) {
  plat::DecodeWaiting(bytes, stalled, options, [&](Key key) {
    keys.push_back(key);
    if (!key.Extended()) return;
    for (int state = 0; state < 16; state += 4)
      fuzz::Check(plat::WithConsoleShiftState(key, state).Extended(),
                  "the console shift state made a character of a key");
  });
  fuzz::Check(!stalled || bytes.empty(), "settling the quiet input left bytes unfinished");
}

// Every key or dropped sequence uses at least one byte and none it was not
// given; an unfinished one uses none. Checked at each key of the settled
// input, for both decoders.
void CheckLengths(std::string_view rest, const plat::KeyDecoderOptions& options) {
  while (!rest.empty()) {
    const plat::DecodeResult now = plat::DecodeKey(rest, options);
    if (now.status == plat::DecodeStatus::kIncomplete) {
      fuzz::Check(now.length == 0, "an unfinished sequence claims bytes");
    } else {
      fuzz::Check(now.length >= 1 && now.length <= rest.size(), "a key used bytes it was not given");
    }
    const plat::DecodeResult settled = plat::DecodeStalled(rest, options);
    fuzz::Check(settled.status != plat::DecodeStatus::kIncomplete, "settling the quiet input left bytes unfinished");
    fuzz::Check(settled.length >= 1 && settled.length <= rest.size(), "a key used bytes it was not given");
    rest.remove_prefix(settled.length);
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
  CheckLengths(input, options);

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
