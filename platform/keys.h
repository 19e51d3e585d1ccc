// PC keyboard codes as the BIOS keyboard service delivers them: a character
// code, or 0 followed by a scan code for extended keys. The key tables of
// both programs are written in this form, so every key source produces it.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

struct Key {
  uint8_t code = 0;  // character code; 0 marks an extended key
  uint8_t scan = 0;  // PC scan code of an extended key, 0 for characters

  constexpr bool Extended() const { return code == 0; }
  constexpr bool operator==(const Key&) const = default;

  static constexpr Key Char(uint8_t c) { return Key{c, 0}; }
  static constexpr Key Scan(uint8_t s) { return Key{0, s}; }
};

// The bytes a key occupies in a typeahead ring or key table: one byte for a
// character, two (0, scan) for an extended key.
std::string KeyBytes(Key key);

// A readable name for a key ("F1", "Alt-X", "Ctrl-PgUp", "^A", "a"), for
// hint lines, the demo and test messages.
std::string KeyName(Key key);

namespace keys {

// Plain characters with a name of their own.
inline constexpr Key kBackspace = Key::Char(8);
inline constexpr Key kTab = Key::Char(9);
inline constexpr Key kCtrlEnter = Key::Char(10);
inline constexpr Key kEnter = Key::Char(13);
inline constexpr Key kEsc = Key::Char(27);
inline constexpr Key kSpace = Key::Char(32);

// Extended keys: 0 + scan code.
inline constexpr Key kShiftTab = Key::Scan(15);
inline constexpr Key kHome = Key::Scan(71);
inline constexpr Key kUp = Key::Scan(72);
inline constexpr Key kPgUp = Key::Scan(73);
inline constexpr Key kLeft = Key::Scan(75);
inline constexpr Key kRight = Key::Scan(77);
inline constexpr Key kEnd = Key::Scan(79);
inline constexpr Key kDown = Key::Scan(80);
inline constexpr Key kPgDn = Key::Scan(81);
inline constexpr Key kIns = Key::Scan(82);
inline constexpr Key kDel = Key::Scan(83);

inline constexpr Key kCtrlLeft = Key::Scan(115);
inline constexpr Key kCtrlRight = Key::Scan(116);
inline constexpr Key kCtrlEnd = Key::Scan(117);
inline constexpr Key kCtrlPgDn = Key::Scan(118);
inline constexpr Key kCtrlHome = Key::Scan(119);
inline constexpr Key kCtrlPgUp = Key::Scan(132);
inline constexpr Key kCtrlUp = Key::Scan(141);
inline constexpr Key kCtrlDown = Key::Scan(145);
inline constexpr Key kCtrlIns = Key::Scan(146);
inline constexpr Key kCtrlDel = Key::Scan(147);

inline constexpr Key kAltHome = Key::Scan(151);
inline constexpr Key kAltUp = Key::Scan(152);
inline constexpr Key kAltPgUp = Key::Scan(153);
inline constexpr Key kAltLeft = Key::Scan(155);
inline constexpr Key kAltRight = Key::Scan(157);
inline constexpr Key kAltEnd = Key::Scan(159);
inline constexpr Key kAltDown = Key::Scan(160);
inline constexpr Key kAltPgDn = Key::Scan(161);
inline constexpr Key kAltIns = Key::Scan(162);
inline constexpr Key kAltDel = Key::Scan(163);

// Function keys F1..F10 (n = 1..10) and their Shift, Ctrl and Alt forms.
constexpr Key F(int n) { return Key::Scan(static_cast<uint8_t>(58 + n)); }
constexpr Key ShiftF(int n) { return Key::Scan(static_cast<uint8_t>(83 + n)); }
constexpr Key CtrlF(int n) { return Key::Scan(static_cast<uint8_t>(93 + n)); }
constexpr Key AltF(int n) { return Key::Scan(static_cast<uint8_t>(103 + n)); }
inline constexpr Key kF11 = Key::Scan(133);
inline constexpr Key kF12 = Key::Scan(134);

// Ctrl-letter as its control code: Ctrl('A') == 1.
constexpr Key Ctrl(char letter) {
  return Key::Char(static_cast<uint8_t>((letter | 0x20) - 'a' + 1));
}

// Alt-letter (A..Z, either case) and Alt-digit (0..9); Key{} when the
// character has no Alt form on a PC keyboard.
Key Alt(char c);

// The letter or digit of an Alt key, or 0 when the key is no Alt-letter or
// Alt-digit.
char AltChar(Key key);

}  // namespace keys
}  // namespace plat
