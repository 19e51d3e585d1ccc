#include "platform/key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/cp437.h"

namespace plat {
namespace {

constexpr uint8_t kEscByte = 0x1B;

// Terminal sequences carry a modifier parameter m: m - 1 is a bit set of
// Shift (1), Alt (2) and Ctrl (4).
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;  // what some terminals report for Alt

int ModsOf(int parameter) {
  int mods = parameter > 1 ? parameter - 1 : 0;
  if (mods & kMeta) mods |= kAlt;
  return mods;
}

// A key that has plain, Ctrl and Alt forms on the PC keyboard (Shift adds
// nothing there). Scan 0: no such form.
struct KeyForms {
  uint8_t plain, ctrl, alt, shift;
};

enum Base : int {
  kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kShiftTabBase, kBaseCount
};

constexpr KeyForms kForms[kBaseCount] = {
    {72, 141, 152, 72},   {80, 145, 160, 80},   {77, 116, 157, 77},   {75, 115, 155, 75},
    {71, 119, 151, 71},   {79, 117, 159, 79},   {73, 132, 153, 73},   {81, 118, 161, 81},
    {82, 146, 162, 82},   {83, 147, 163, 83},
    {59, 94, 104, 84},    {60, 95, 105, 85},    {61, 96, 106, 86},    {62, 97, 107, 87},
    {63, 98, 108, 88},    {64, 99, 109, 89},    {65, 100, 110, 90},   {66, 101, 111, 91},
    {67, 102, 112, 92},   {68, 103, 113, 93},   {133, 137, 139, 135}, {134, 138, 140, 136},
    {15, 15, 15, 15},
};

Key FormOf(Base base, int mods) {
  const KeyForms& forms = kForms[base];
  uint8_t scan = (mods & kAlt)    ? forms.alt
                 : (mods & kCtrl) ? forms.ctrl
                 : (mods & kShift) ? forms.shift
                                   : forms.plain;
  return Key::Scan(scan);
}

struct FinalLetter {
  char final;
  Base base;
};

// ESC [ <final> and ESC O <final>, with an optional "1;m" modifier.
constexpr FinalLetter kLetterKeys[] = {
    {'A', kUp},  {'B', kDown}, {'C', kRight}, {'D', kLeft}, {'H', kHome}, {'F', kEnd},
    {'P', kF1},  {'Q', kF2},   {'R', kF3},    {'S', kF4},   {'Z', kShiftTabBase},
};

struct TildeNumber {
  int number;
  Base base;
  int mods;  // modifiers the number itself implies
};

// ESC [ <n> ~ (and the rxvt forms with ^ for Ctrl, $ for Shift).
constexpr TildeNumber kTildeKeys[] = {
    {1, kHome, 0},   {2, kIns, 0},    {3, kDel, 0},    {4, kEnd, 0},    {5, kPgUp, 0},
    {6, kPgDn, 0},   {7, kHome, 0},   {8, kEnd, 0},    {11, kF1, 0},    {12, kF2, 0},
    {13, kF3, 0},    {14, kF4, 0},    {15, kF5, 0},    {17, kF6, 0},    {18, kF7, 0},
    {19, kF8, 0},    {20, kF9, 0},    {21, kF10, 0},   {23, kF11, 0},   {24, kF12, 0},
    // Shift-F3..F10 as the Linux console and rxvt send them.
    {25, kF3, kShift}, {26, kF4, kShift}, {28, kF5, kShift}, {29, kF6, kShift},
    {31, kF7, kShift}, {32, kF8, kShift}, {33, kF9, kShift}, {34, kF10, kShift},
};

// The keypad in application mode: ESC O <letter>.
struct KeypadChar {
  char final;
  char ch;
};
constexpr KeypadChar kKeypad[] = {
    {'M', '\r'}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'}, {'o', '/'},
    {'p', '0'},  {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'},
    {'w', '7'},  {'x', '8'}, {'y', '9'},
};

DecodeResult KeyOf(Key key, std::size_t length) {
  return DecodeResult{DecodeStatus::kKey, key, length};
}
DecodeResult Ignored(std::size_t length) {
  return DecodeResult{DecodeStatus::kIgnored, Key{}, length};
}
DecodeResult Incomplete() { return DecodeResult{}; }

std::optional<Base> LetterBase(char final) {
  for (const FinalLetter& entry : kLetterKeys) {
    if (entry.final == final) return entry.base;
  }
  return std::nullopt;
}

// A parameter with one more decimal digit. Any parameter past the largest
// is no key number, modifier or character; a long run of digits stops
// growing there rather than overflowing.
constexpr int kLargestParameter = 9999999;
int WithDigit(int value, char digit) { return std::min(value * 10 + (digit - '0'), kLargestParameter); }

struct CsiParams {
  bool complete = false;
  bool marked = false;  // private markers such as '<' or '?': reports, not keys
  int values[4] = {0, 0, 0, 0};
  int count = 0;
  char final = 0;
  std::size_t length = 0;  // of the whole sequence
};

// Reads "params final" from start (the index after ESC [).
CsiParams ParseCsi(std::string_view bytes, std::size_t start) {
  CsiParams csi;
  bool digits = false;
  std::size_t i = start;
  for (; i < bytes.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(bytes[i]);
    if (c >= '0' && c <= '9') {
      if (csi.count < 4) csi.values[csi.count] = WithDigit(csi.values[csi.count], static_cast<char>(c));
      digits = true;
    } else if (c == ';') {
      ++csi.count;
      digits = false;
    } else if (c == '$' && digits) {
      break;  // rxvt's Shift forms end in '$'
    } else if (c >= 0x20 && c <= 0x3F) {
      csi.marked = true;
    } else {
      break;
    }
  }
  if (i >= bytes.size()) return csi;
  if (digits || csi.count > 0) ++csi.count;
  csi.complete = true;
  csi.final = bytes[i];
  csi.length = i + 1;
  return csi;
}

// ESC [ n ~ and its rxvt forms: ^ adds Ctrl, $ Shift, @ both.
DecodeResult TildeKey(const CsiParams& csi, int mods, const KeyDecoderOptions& options) {
  if (csi.final == '^') mods |= kCtrl;
  if (csi.final == '$') mods |= kShift;
  if (csi.final == '@') mods |= kCtrl | kShift;
  for (const TildeNumber& entry : kTildeKeys) {
    if (entry.number != csi.values[0]) continue;
    Base base = entry.base;
    int implied = entry.mods;
    if ((options.linuxConsole || options.rxvt) && (base == kF11 || base == kF12)) {
      base = base == kF11 ? kF1 : kF2;  // Shift-F1/F2 on the console
      implied = kShift;
    }
    return KeyOf(FormOf(base, mods | implied), csi.length);
  }
  return Ignored(csi.length);
}

// A character key with modifiers, as xterm's modifyOtherKeys (ESC [ 27;m;c ~)
// and the CSI u form (ESC [ c;m u) report it.
DecodeResult ModifiedChar(int code, int mods, std::size_t length) {
  bool ctrl = (mods & kCtrl) != 0;
  bool alt = (mods & kAlt) != 0;
  switch (code) {
    case 9:
      return KeyOf(alt ? Key::Scan(165) : ctrl ? Key::Scan(148) : (mods & kShift) ? keys::kShiftTab
                                                                                : keys::kTab,
                   length);
    case 13: return KeyOf(alt ? Key::Scan(28) : ctrl ? keys::kCtrlEnter : keys::kEnter, length);
    case 27: return KeyOf(alt ? Key::Scan(1) : keys::kEsc, length);
    case 8:
    case 127: return KeyOf(alt ? Key::Scan(14) : ctrl ? Key::Char(127) : keys::kBackspace, length);
    default: break;
  }
  if (code <= 0 || code > 0x10FFFF) return Ignored(length);
  if (code < 128 && alt) {
    Key altKey = keys::Alt(static_cast<char>(code));
    return altKey == Key{} ? Ignored(length) : KeyOf(altKey, length);
  }
  if (code < 128 && ctrl) {
    char c = static_cast<char>(code);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return KeyOf(keys::Ctrl(c), length);
    if (c == '@' || c == '2' || c == ' ') return KeyOf(Key::Scan(3), length);
    return KeyOf(Key::Char(static_cast<uint8_t>(code)), length);
  }
  if (code >= 'a' && code <= 'z' && (mods & kShift)) code -= 'a' - 'A';
  std::optional<uint8_t> pc = UnicodeToCp437(static_cast<char32_t>(code));
  return pc ? KeyOf(Key::Char(*pc), length) : Ignored(length);
}

// A CSI sequence: ESC [ params final. start is the index after "ESC [".
DecodeResult DecodeCsi(std::string_view bytes, std::size_t start,
                       const KeyDecoderOptions& options) {
  // The Linux console's F1..F5: ESC [ [ A..E.
  if (start < bytes.size() && bytes[start] == '[') {
    if (start + 1 >= bytes.size()) return Incomplete();
    char c = bytes[start + 1];
    if (c >= 'A' && c <= 'E') return KeyOf(keys::F(c - 'A' + 1), start + 2);
    return Ignored(start + 2);
  }
  CsiParams csi = ParseCsi(bytes, start);
  if (!csi.complete) return Incomplete();
  if (csi.marked) return Ignored(csi.length);
  int mods = csi.count >= 2 ? ModsOf(csi.values[1]) : 0;
  char final = csi.final;
  if (final == 'u' && csi.count >= 1) return ModifiedChar(csi.values[0], mods, csi.length);
  if (final == '~' && csi.count == 3 && csi.values[0] == 27) {
    return ModifiedChar(csi.values[2], mods, csi.length);
  }
  if (final >= 'a' && final <= 'd' && csi.count == 0) {
    // rxvt's Shift-arrows: the PC has no Shift form of them.
    static constexpr Base kArrows[] = {kUp, kDown, kRight, kLeft};
    return KeyOf(FormOf(kArrows[final - 'a'], 0), csi.length);
  }
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    return TildeKey(csi, mods, options);
  }
  if (std::optional<Base> base = LetterBase(final)) {
    if (*base == kShiftTabBase) return KeyOf(keys::kShiftTab, csi.length);
    return KeyOf(FormOf(*base, mods), csi.length);
  }
  return Ignored(csi.length);
}

// An SS3 sequence: ESC O [modifier digits] final.
DecodeResult DecodeSs3(std::string_view bytes, std::size_t start) {
  std::size_t i = start;
  int mod = 0;
  while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') {
    mod = WithDigit(mod, bytes[i]);
    ++i;
  }
  if (i >= bytes.size()) return Incomplete();
  char final = bytes[i];
  std::size_t length = i + 1;
  int mods = ModsOf(mod);
  if (std::optional<Base> base = LetterBase(final)) return KeyOf(FormOf(*base, mods), length);
  if (final >= 'a' && final <= 'd') {
    // rxvt's Ctrl-arrows.
    static constexpr Base kArrows[] = {kUp, kDown, kRight, kLeft};
    return KeyOf(FormOf(kArrows[final - 'a'], kCtrl), length);
  }
  for (const KeypadChar& entry : kKeypad) {
    if (entry.final == final) return KeyOf(Key::Char(static_cast<uint8_t>(entry.ch)), length);
  }
  return Ignored(length);
}

// The Alt form of a key, for terminals that send Alt as an ESC prefix.
Key AltFormOf(Key key) {
  if (!key.Extended()) return keys::Alt(static_cast<char>(key.code));
  for (const KeyForms& forms : kForms) {
    if (forms.plain == key.scan && forms.alt != forms.plain) return Key::Scan(forms.alt);
  }
  return Key{};
}

DecodeResult DecodeUtf8(std::string_view bytes, const KeyDecoderOptions& options) {
  uint8_t lead = static_cast<uint8_t>(bytes[0]);
  if (!options.utf8) {
    // A single-byte locale: take the byte as Latin-1.
    std::optional<uint8_t> code = UnicodeToCp437(lead);
    return code ? KeyOf(Key::Char(*code), 1) : Ignored(1);
  }
  int length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0) return Ignored(1);
  char32_t ch = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if (static_cast<std::size_t>(k) >= bytes.size()) return Incomplete();
    uint8_t next = static_cast<uint8_t>(bytes[k]);
    if ((next & 0xC0) != 0x80) return Ignored(k);
    ch = (ch << 6) | (next & 0x3F);
  }
  std::optional<uint8_t> code = UnicodeToCp437(ch);
  return code ? KeyOf(Key::Char(*code), length) : Ignored(length);
}

DecodeResult DecodeAfterEsc(std::string_view bytes, const KeyDecoderOptions& options);

DecodeResult DecodePlain(std::string_view bytes, const KeyDecoderOptions& options) {
  if (bytes.empty()) return Incomplete();
  uint8_t first = static_cast<uint8_t>(bytes[0]);
  if (first == kEscByte) return DecodeAfterEsc(bytes, options);
  if (first == 0x7F) return KeyOf(keys::kBackspace, 1);  // the terminal's Backspace
  if (first == 0x00) return KeyOf(Key::Scan(3), 1);        // Ctrl-@ (or Ctrl-Space)
  if (first >= 0x80) return DecodeUtf8(bytes, options);
  return KeyOf(Key::Char(first), 1);
}

DecodeResult DecodeAfterEsc(std::string_view bytes, const KeyDecoderOptions& options) {
  if (bytes.size() < 2) return Incomplete();
  char second = bytes[1];
  if (second == '[') return DecodeCsi(bytes, 2, options);
  if (second == 'O') return DecodeSs3(bytes, 2);
  if (second == static_cast<char>(kEscByte)) {
    // ESC ESC [ ... is Alt with a cursor or function key; ESC ESC alone is
    // two presses of Esc.
    if (bytes.size() < 3) return Incomplete();
    if (bytes[2] != '[' && bytes[2] != 'O') return KeyOf(keys::kEsc, 1);
    DecodeResult inner = DecodeAfterEsc(bytes.substr(1), options);
    if (inner.status != DecodeStatus::kKey) {
      return inner.status == DecodeStatus::kIncomplete ? inner : Ignored(inner.length + 1);
    }
    Key alt = AltFormOf(inner.key);
    return alt == Key{} ? KeyOf(inner.key, inner.length + 1) : KeyOf(alt, inner.length + 1);
  }
  Key alt = keys::Alt(second);
  if (alt != Key{}) return KeyOf(alt, 2);
  if (second == 0x7F || second == 0x08) return KeyOf(Key::Scan(14), 2);  // Alt-Backspace
  // Esc followed by a key with no Alt form: Esc now, the key next.
  return KeyOf(keys::kEsc, 1);
}

}  // namespace

bool DecodeWaiting(std::string& bytes, bool stalled, const KeyDecoderOptions& options,
                   const std::function<void(Key)>& take) {
  std::size_t used = 0;
  while (used < bytes.size()) {
    const std::string_view rest = std::string_view(bytes).substr(used);
    const DecodeResult result = stalled ? DecodeStalled(rest, options) : DecodeKey(rest, options);
    if (result.status == DecodeStatus::kIncomplete) break;
    if (result.status == DecodeStatus::kKey) take(result.key);
    used += result.length;
  }
  bytes.erase(0, used);
  return used > 0;
}

Key WithConsoleShiftState(Key key, int shiftState) {
  int mods = ((shiftState & 0x04) ? kCtrl : 0) | ((shiftState & 0x08) ? kAlt : 0);
  if (!key.Extended() || mods == 0) return key;
  for (int base = 0; base < kBaseCount; ++base) {
    if (kForms[base].plain == key.scan) return FormOf(static_cast<Base>(base), mods);
  }
  return key;
}

DecodeResult DecodeKey(std::string_view bytes, const KeyDecoderOptions& options) {
  return DecodePlain(bytes, options);
}

DecodeResult DecodeStalled(std::string_view bytes, const KeyDecoderOptions& options) {
  DecodeResult result = DecodePlain(bytes, options);
  if (result.status != DecodeStatus::kIncomplete || bytes.empty()) return result;
  if (static_cast<uint8_t>(bytes[0]) != kEscByte) return Ignored(bytes.size());  // cut UTF-8
  // ESC O with nothing after it was Alt-O; a lone Esc, or Esc and '['
  // typed by hand, is Esc with the rest to follow.
  if (bytes.size() == 2 && bytes[1] == 'O') return KeyOf(keys::Alt('O'), 2);
  if (bytes.size() <= 2) return KeyOf(keys::kEsc, 1);
  return Ignored(bytes.size());
}

}  // namespace plat
