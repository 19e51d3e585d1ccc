/*
 * Encodes an address and its bytes as S1 or Intel HEX text with a computed checksum, and joins
 * such records into complete files. The S19 and HEX forms share kProgram and the same vector, so
 * both load the same memory, and the map form describes the same addresses.
 */
#pragma once
// Object and map files for the command tests, built from bytes: a small
// program at $0200 with its reset vector, as the assembler would write it.

#include <cstdint>
#include <string>
#include <vector>

#include "tests/sourcedebug/map_bytes.h"

namespace zev::testing {

// Uses the low eight bits only, so callers can pass a whole ~sum or -sum.
inline std::string HexByte(unsigned byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[(byte >> 4) & 0xF], kDigits[byte & 0xF]};
}

// The count includes address and checksum, so data may hold at most 252 bytes. For 02 00 at $3FE:
// 05+03+FE+02+00 = $108, and ~$08 gives F7.
inline std::string SRecord(uint16_t address, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(data.size() + 3), static_cast<uint8_t>(address >> 8),
                             static_cast<uint8_t>(address)};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  std::string text = "S1";
  for (uint8_t b : bytes) {
    text += HexByte(b);
    sum += b;
  }
  return text + HexByte(~sum) + "\r\n";
}

inline std::string HexRecord(uint16_t address, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                             static_cast<uint8_t>(address), 0};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  std::string text = ":";
  for (uint8_t b : bytes) {
    text += HexByte(b);
    sum += b;
  }
  return text + HexByte(-sum) + "\r\n";
}

// START LDA #5 / STA $E0 / LOOP BRA LOOP, reset vector $0200.
inline const std::vector<uint8_t> kProgram{0xA6, 0x05, 0xB7, 0xE0, 0x20, 0xFE};

inline std::string ProgramS19() {
  return SRecord(0x200, kProgram) + SRecord(0x3FE, {0x02, 0x00}) + "S9030000FC\r\n";
}

inline std::string ProgramHex() {
  return HexRecord(0x200, kProgram) + HexRecord(0x3FE, {0x02, 0x00}) + ":00000001FF\r\n";
}

// Keep these addresses in step with kProgram, whose instructions take two bytes each. At $202 the
// 1 and 3 are module and source line; the empty name leaves that address without a symbol.
inline std::string ProgramMap() {
  Bytes bytes = MapHeader(4);
  AddModules(bytes, {"prog.asm"});
  AddRecord(bytes, 0x200, 1, 2, "START");
  AddRecord(bytes, 0x202, 1, 3, "");
  AddRecord(bytes, 0x204, 1, 4, "LOOP");
  AddRecord(bytes, 0xE0, 0, 0, "RESULT");
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace zev::testing
