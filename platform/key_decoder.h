// Turns the bytes a terminal sends for a key press into PC key codes.
// Pure: no terminal, no clock; the terminal keyboard feeds it what it read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/keys.h"

namespace plat {

struct KeyDecoderOptions {
  // Input bytes are UTF-8: a multi-byte character becomes its code page 437
  // character (unmappable ones are dropped).
  bool utf8 = true;
  // The Linux console: ESC [ 23~ and 24~ are Shift-F1/F2 there, F11/F12
  // elsewhere.
  bool linuxConsole = false;
  // rxvt: as on the console, ESC [ 23~ and 24~ are Shift-F1/F2 (rxvt sends
  // the same bytes for F11/F12, which no key table of ours uses).
  bool rxvt = false;
};

enum class DecodeStatus {
  kKey,         // key holds the key, length the bytes it used
  kIncomplete,  // the bytes may be the start of a longer sequence
  kIgnored,     // length bytes form a sequence with no PC key (dropped)
};

struct DecodeResult {
  DecodeStatus status = DecodeStatus::kIncomplete;
  Key key{};
  std::size_t length = 0;
};

// Decodes the first key in bytes. With an empty input the result is
// kIncomplete. A lone ESC (or ESC followed by an unfinished sequence) is
// kIncomplete: the caller waits a moment for more bytes and, if none come,
// calls DecodeStalled instead.
DecodeResult DecodeKey(std::string_view bytes, const KeyDecoderOptions& options);

// Decoding after the input went quiet: what DecodeKey would give, except
// that an unfinished sequence is settled now (a lone ESC is the Esc key,
// an unfinished ESC sequence is dropped).
DecodeResult DecodeStalled(std::string_view bytes, const KeyDecoderOptions& options);

// Takes every key from the front of bytes, as DecodeKey (or, with stalled,
// DecodeStalled) finds them, and hands each to take; sequences that are no
// key are dropped. Stops at an unfinished sequence, which stays in bytes
// (never with stalled). True when any bytes were used.
bool DecodeWaiting(std::string& bytes, bool stalled, const KeyDecoderOptions& options,
                   const std::function<void(Key)>& take);

// The Linux console sends the same bytes for a cursor or function key with
// or without Ctrl and Alt; its shift state (TIOCLINUX: bit 2 Ctrl, bit 3
// Alt) read as the key arrives gives the PC key back. Keys that are not the
// plain form of such a key are returned unchanged.
Key WithConsoleShiftState(Key key, int shiftState);

}  // namespace plat
