/*
 * Translates PC key codes into bytes and readable names, and maps characters to their Alt keys and
 * back. Both name functions first split on Extended(), so a zero character code decides which half
 * of the key counts. Names of extended keys come from two tables and, failing those, from AltChar.
 * Alt and AltChar share one letter table, so they stay inverses for letters and digits.
 */
#include "platform/keys.h"

#include <array>

namespace plat {
namespace {

// Scan codes of the Alt-letters, in the order of the alphabet.
constexpr std::array<uint8_t, 26> kAltLetterScan = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
};

struct NamedScan {
  uint8_t scan;
  const char* name;
};

constexpr NamedScan kScanNames[] = {
    {1, "Alt-Esc"},      {14, "Alt-BS"},       {28, "Alt-Enter"},
    {148, "Ctrl-Tab"},   {165, "Alt-Tab"},
    {3, "Ctrl-@"},       {15, "Shift-Tab"},    {71, "Home"},
    {72, "Up"},          {73, "PgUp"},         {75, "Left"},
    {77, "Right"},       {79, "End"},          {80, "Down"},
    {81, "PgDn"},        {82, "Ins"},          {83, "Del"},
    {115, "Ctrl-Left"},  {116, "Ctrl-Right"},  {117, "Ctrl-End"},
    {118, "Ctrl-PgDn"},  {119, "Ctrl-Home"},   {130, "Alt--"},
    {131, "Alt-="},      {132, "Ctrl-PgUp"},   {133, "F11"},
    {134, "F12"},        {135, "Shift-F11"},   {136, "Shift-F12"},
    {137, "Ctrl-F11"},   {138, "Ctrl-F12"},    {139, "Alt-F11"},
    {140, "Alt-F12"},    {141, "Ctrl-Up"},     {145, "Ctrl-Down"},
    {146, "Ctrl-Ins"},   {147, "Ctrl-Del"},    {151, "Alt-Home"},
    {152, "Alt-Up"},     {153, "Alt-PgUp"},    {155, "Alt-Left"},
    {157, "Alt-Right"},  {159, "Alt-End"},     {160, "Alt-Down"},
    {161, "Alt-PgDn"},   {162, "Alt-Ins"},     {163, "Alt-Del"},
};

struct FunctionGroup {
  uint8_t first;  // scan code of the group's F1
  const char* prefix;
};

// Each group covers ten consecutive scan codes, F1 to F10. F11 and F12 lie outside these runs and
// are named in kScanNames instead.
constexpr FunctionGroup kFunctionGroups[] = {
    {59, ""}, {84, "Shift-"}, {94, "Ctrl-"}, {104, "Alt-"},
};

std::string ExtendedName(uint8_t scan) {
  for (const FunctionGroup& group : kFunctionGroups) {
    if (scan >= group.first && scan < group.first + 10) {
      // Scan 96 falls in the group starting at 94, so it gives 96 - 94 + 1 = 3, "Ctrl-F3".
      return std::string(group.prefix) + "F" + std::to_string(scan - group.first + 1);
    }
  }
  for (const NamedScan& named : kScanNames) {
    if (named.scan == scan) return named.name;
  }
  char c = keys::AltChar(Key::Scan(scan));
  if (c != 0) return std::string("Alt-") + c;
  // A scan code with no name still gives distinct text; the empty Key{} becomes "Scan-0".
  return "Scan-" + std::to_string(scan);
}

}  // namespace

std::string KeyBytes(Key key) {
  // The braces build the string from two characters, so the leading zero byte is kept; a C string
  // would end there.
  if (key.Extended()) return std::string{'\0', static_cast<char>(key.scan)};
  return std::string(1, static_cast<char>(key.code));
}

std::string KeyName(Key key) {
  if (key.Extended()) return ExtendedName(key.scan);
  switch (key.code) {
    case 8: return "BS";
    case 9: return "Tab";
    case 13: return "Enter";
    case 27: return "Esc";
    case 32: return "Space";
    case 127: return "Ctrl-BS";
    default: break;
  }
  // Adding 64 turns a control code into its letter: 1 becomes 65, "^A". Codes with names of their
  // own have already returned above.
  if (key.code < 32) return std::string("^") + static_cast<char>(key.code + 64);
  return std::string(1, static_cast<char>(key.code));
}

namespace keys {

Key Alt(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return Key::Scan(kAltLetterScan[c - 'A']);
  // Zero follows nine in scan order: '1' to '9' take 120 to 128, and '0' takes 129.
  if (c == '0') return Key::Scan(129);
  if (c >= '1' && c <= '9') return Key::Scan(static_cast<uint8_t>(120 + c - '1'));
  if (c == '-') return Key::Scan(130);
  if (c == '=') return Key::Scan(131);
  return Key{};
}

// Letters come back in upper case whatever case Alt was given. Scans 130 and 131, which Alt makes
// from '-' and '=', return 0 here.
char AltChar(Key key) {
  if (!key.Extended()) return 0;
  for (int i = 0; i < 26; ++i) {
    if (kAltLetterScan[i] == key.scan) return static_cast<char>('A' + i);
  }
  if (key.scan >= 120 && key.scan <= 128) return static_cast<char>('1' + key.scan - 120);
  if (key.scan == 129) return '0';
  return 0;
}

}  // namespace keys
}  // namespace plat
