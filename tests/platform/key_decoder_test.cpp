/*
 * Feeds raw terminal bytes to the key decoder and checks the status, the PC key and the number of
 * bytes used. DecodeKey takes one key from the front, or answers kIncomplete while more bytes
 * could finish a sequence and kIgnored for a sequence that is no key. DecodeStalled settles such
 * an unfinished start when nothing more will come. WithConsoleShiftState works on a key already
 * decoded and adds the Ctrl or Alt that its bytes did not carry.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plat {
namespace {

// The length is what the key uses up, which can be less than the input: "ab" gives 'a' and 1. The
// two flags settle bytes that terminals use differently: Esc [23~ is F11 by default, but Shift-F1
// when either linuxConsole or rxvt is set.
struct DecodeCase {
  const char* name;
  std::string bytes;
  Key key;
  std::size_t length;
  bool linuxConsole = false;
  bool rxvt = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DecodeCase. Failures then print the case's name and not its raw control bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class DecodeKeyTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeKeyTest, GivesThePcKey) {
  const DecodeCase& c = GetParam();
  // The first option is true for UTF-8 input; the Latin-1 test at the end passes false.
  DecodeResult result = DecodeKey(c.bytes, KeyDecoderOptions{true, c.linuxConsole, c.rxvt});
  // Stops here on another status, since key and length are then not worth comparing.
  ASSERT_EQ(result.status, DecodeStatus::kKey) << c.name;
  EXPECT_EQ(result.key, c.key) << c.name << ": got " << KeyName(result.key);
  EXPECT_EQ(result.length, c.length) << c.name;
}

// Kept apart from the text after it because a hex escape takes in every hex digit that follows:
// "\x1bb" would be one escape, not Esc and b.
const std::string E = "\x1b";

// In the xterm forms the modifier number is 1 plus bits: Shift 1, Alt 2, Ctrl 4, Meta 8. So in Esc
// [1;5R, 5 - 1 = 4 is Ctrl and R is F3, six bytes in all. A second Esc in front of a whole
// sequence means Alt, but Esc Esc x gives a plain Esc of length 1 and leaves Esc x for the next
// call. Ctrl-Space is built as std::string(1, '\0') because a literal would end at the zero byte
// and give an empty string.
INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeKeyTest,
    ::testing::Values(
        DecodeCase{"letter", "a", Key::Char('a'), 1},
        DecodeCase{"enter", "\r", keys::kEnter, 1},
        DecodeCase{"ctrl-k", "\x0b", keys::Ctrl('K'), 1},
        DecodeCase{"delete byte is backspace", "\x7f", keys::kBackspace, 1},
        DecodeCase{"ctrl-space", std::string(1, '\0'), Key::Scan(3), 1},
        DecodeCase{"only the first key", "ab", Key::Char('a'), 1},
        DecodeCase{"utf8 box corner", "\xe2\x94\x8c", Key::Char(0xDA), 3},
        DecodeCase{"utf8 e acute", "\xc3\xa9", Key::Char(0x82), 2},
        // Function keys in their xterm, vt100, rxvt and console forms.
        DecodeCase{"F1 ss3", E + "OP", keys::F(1), 3},
        DecodeCase{"F4 ss3", E + "OS", keys::F(4), 3},
        DecodeCase{"F1 rxvt", E + "[11~", keys::F(1), 5},
        DecodeCase{"F1 console", E + "[[A", keys::F(1), 4},
        DecodeCase{"F5 console", E + "[[E", keys::F(5), 4},
        DecodeCase{"F5", E + "[15~", keys::F(5), 5},
        DecodeCase{"F6", E + "[17~", keys::F(6), 5},
        DecodeCase{"F10", E + "[21~", keys::F(10), 5},
        DecodeCase{"F11 xterm", E + "[23~", keys::kF11, 5},
        DecodeCase{"Shift-F1 console", E + "[23~", keys::ShiftF(1), 5, true},
        DecodeCase{"Shift-F4 console", E + "[26~", keys::ShiftF(4), 5},
        DecodeCase{"Shift-F1 xterm", E + "[1;2P", keys::ShiftF(1), 6},
        DecodeCase{"Shift-F4 xterm", E + "[1;2S", keys::ShiftF(4), 6},
        DecodeCase{"Shift-F10 xterm", E + "[21;2~", keys::ShiftF(10), 7},
        DecodeCase{"Ctrl-F3 xterm", E + "[1;5R", keys::CtrlF(3), 6},
        DecodeCase{"Ctrl-F9 xterm", E + "[20;5~", keys::CtrlF(9), 7},
        DecodeCase{"Ctrl-F2 rxvt", E + "[12^", keys::CtrlF(2), 5},
        DecodeCase{"Alt-F3 xterm", E + "[1;3R", keys::AltF(3), 6},
        DecodeCase{"Alt-F5 xterm", E + "[15;3~", keys::AltF(5), 7},
        DecodeCase{"Alt-F3 esc prefix", E + E + "OR", keys::AltF(3), 4},
        DecodeCase{"Alt-F1 esc prefix", E + E + "[11~", keys::AltF(1), 6},
        // Cursor and editing keys, plain and with Ctrl or Alt.
        DecodeCase{"up", E + "[A", keys::kUp, 3},
        DecodeCase{"down app mode", E + "OB", keys::kDown, 3},
        DecodeCase{"home xterm", E + "[H", keys::kHome, 3},
        DecodeCase{"home vt", E + "[1~", keys::kHome, 4},
        DecodeCase{"home rxvt", E + "[7~", keys::kHome, 4},
        DecodeCase{"end xterm", E + "[F", keys::kEnd, 3},
        DecodeCase{"end vt", E + "[4~", keys::kEnd, 4},
        DecodeCase{"ins", E + "[2~", keys::kIns, 4},
        DecodeCase{"del", E + "[3~", keys::kDel, 4},
        DecodeCase{"pgup", E + "[5~", keys::kPgUp, 4},
        DecodeCase{"pgdn", E + "[6~", keys::kPgDn, 4},
        DecodeCase{"shift-left is left", E + "[1;2D", keys::kLeft, 6},
        DecodeCase{"ctrl-left", E + "[1;5D", keys::kCtrlLeft, 6},
        DecodeCase{"ctrl-right", E + "[1;5C", keys::kCtrlRight, 6},
        DecodeCase{"ctrl-left rxvt", E + "Od", keys::kCtrlLeft, 3},
        DecodeCase{"ctrl-home", E + "[1;5H", keys::kCtrlHome, 6},
        DecodeCase{"ctrl-end", E + "[1;5F", keys::kCtrlEnd, 6},
        DecodeCase{"ctrl-pgup", E + "[5;5~", keys::kCtrlPgUp, 6},
        DecodeCase{"ctrl-pgdn", E + "[6;5~", keys::kCtrlPgDn, 6},
        DecodeCase{"ctrl-pgup rxvt", E + "[5^", keys::kCtrlPgUp, 4},
        DecodeCase{"alt-up", E + "[1;3A", keys::kAltUp, 6},
        DecodeCase{"alt-up esc prefix", E + E + "[A", keys::kAltUp, 4},
        DecodeCase{"shift-tab", E + "[Z", keys::kShiftTab, 3},
        DecodeCase{"keypad enter", E + "OM", keys::kEnter, 3},
        // Alt-letters and digits arrive as Esc and the character.
        DecodeCase{"alt-x", E + "x", keys::Alt('X'), 2},
        DecodeCase{"alt-X", E + "X", keys::Alt('X'), 2},
        DecodeCase{"alt-b", E + "b", Key::Scan(48), 2},
        DecodeCase{"alt-1", E + "1", Key::Scan(120), 2},
        DecodeCase{"esc then enter", E + "\r", keys::kEsc, 1},
        DecodeCase{"esc twice", E + E + "x", keys::kEsc, 1},
        // rxvt: Shift forms end in '$', and Shift-F1/F2 share F11/F12's bytes.
        DecodeCase{"shift-ins rxvt", E + "[2$", keys::kIns, 4},
        DecodeCase{"shift-del rxvt", E + "[3$", keys::kDel, 4},
        DecodeCase{"shift-F11 rxvt", E + "[23$", keys::ShiftF(1), 5, false, true},
        DecodeCase{"Shift-F1 rxvt", E + "[23~", keys::ShiftF(1), 5, false, true},
        DecodeCase{"Shift-F2 rxvt", E + "[24~", keys::ShiftF(2), 5, false, true},
        DecodeCase{"Ctrl-F3 rxvt", E + "[13^", keys::CtrlF(3), 5, false, true},
        DecodeCase{"ctrl-end rxvt", E + "[8^", keys::kCtrlEnd, 4, false, true},
        // Alt reported as Meta (modifier bit 8).
        DecodeCase{"meta-F5", E + "[15;9~", keys::AltF(5), 7},
        DecodeCase{"meta-up", E + "[1;9A", keys::kAltUp, 6},
        // Characters with modifiers, as modifyOtherKeys and CSI u report them.
        DecodeCase{"ctrl-k other keys", E + "[27;5;107~", keys::Ctrl('K'), 11},
        DecodeCase{"alt-x other keys", E + "[27;3;120~", keys::Alt('X'), 11},
        DecodeCase{"ctrl-enter other keys", E + "[27;5;13~", keys::kCtrlEnter, 10},
        DecodeCase{"shift-tab other keys", E + "[27;2;9~", keys::kShiftTab, 9},
        DecodeCase{"ctrl-k csi u", E + "[107;5u", keys::Ctrl('K'), 8},
        DecodeCase{"alt-f csi u", E + "[102;3u", keys::Alt('F'), 8},
        DecodeCase{"ctrl-backspace csi u", E + "[127;5u", Key::Char(127), 8},
        DecodeCase{"alt-backspace csi u", E + "[127;3u", Key::Scan(14), 8},
        DecodeCase{"shift-a csi u", E + "[97;2u", Key::Char('A'), 7},
        DecodeCase{"esc csi u", E + "[27u", keys::kEsc, 5}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, and must be unique after this
      // change: "alt-x" and "alt x" would both become alt_x, while "alt-X" stays distinct.
      std::string name = info.param.name;
      for (char& c : name) {
        // The cast is needed because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST(DecodeKey, WaitsForTheRestOfASequence) {
  const KeyDecoderOptions options;
  // Each of these could still become a key: Esc [1;5 lacks only its final letter, and \xe2\x94 the
  // third byte of a box character. A lone Esc is also held back, as it may be the key itself or
  // the start of a sequence.
  for (std::string partial : {E, E + "[", E + "[1", E + "[1;5", E + "O", E + E, E + E + "[",
                              std::string("\xe2\x94")}) {
    EXPECT_EQ(DecodeKey(partial, options).status, DecodeStatus::kIncomplete)
        << "bytes " << partial.size();
  }
  // Empty input counts as incomplete, not as ignored.
  EXPECT_EQ(DecodeKey("", options).status, DecodeStatus::kIncomplete);
}

TEST(DecodeKey, DropsSequencesThatAreNoKeys) {
  const KeyDecoderOptions options;
  struct Dropped {
    std::string bytes;
    std::size_t length;
  };
  // A dropped sequence still reports its full length, so the caller can skip it whole; with a
  // shorter length its tail would be read as typed characters. The euro sign is valid UTF-8 but
  // has no code in code page 437, so its three bytes go too.
  for (const Dropped& d : {Dropped{E + "[<0;10;5M", 10}, Dropped{E + "[?1;2c", 7},
                           Dropped{E + "[99~", 5}, Dropped{E + "[I", 3},
                           Dropped{"\xe2\x82\xac", 3},
                           // Parameters far past any key number or character:
                           // the digits once overflowed the parameter.
                           Dropped{E + "[1666666666666666111~", 22},
                           Dropped{E + "[27;5;99999999999999~", 22},
                           Dropped{E + "[98765432109;3u", 16},
                           Dropped{E + "O18888888888888882^", 20}}) {
    DecodeResult result = DecodeKey(d.bytes, options);
    // The message leaves out the first byte, which is a raw Esc in the escape sequences.
    EXPECT_EQ(result.status, DecodeStatus::kIgnored) << d.bytes.substr(1);
    EXPECT_EQ(result.length, d.length) << d.bytes.substr(1);
  }
}

TEST(DecodeStalled, SettlesWhatNoMoreBytesWillFinish) {
  const KeyDecoderOptions options;
  struct Stalled {
    std::string bytes;
    DecodeStatus status;
    Key key;
    std::size_t length;
  };
  // Esc Esc gives one Esc and leaves the other for the next call. Esc O becomes Alt-O and uses
  // both bytes, but Esc [ gives only Esc, so the bracket remains as input. A sequence cut off
  // after its parameters, or a cut character, is dropped whole. A finished sequence is decoded as
  // usual.
  for (const Stalled& s : {
           Stalled{E, DecodeStatus::kKey, keys::kEsc, 1},
           Stalled{E + E, DecodeStatus::kKey, keys::kEsc, 1},
           Stalled{E + "O", DecodeStatus::kKey, keys::Alt('O'), 2},
           Stalled{E + "[", DecodeStatus::kKey, keys::kEsc, 1},
           Stalled{E + "[1;5", DecodeStatus::kIgnored, Key{}, 5},
           Stalled{"\xe2\x94", DecodeStatus::kIgnored, Key{}, 2},
           Stalled{E + "[A", DecodeStatus::kKey, keys::kUp, 3},
       }) {
    DecodeResult result = DecodeStalled(s.bytes, options);
    EXPECT_EQ(result.status, s.status) << s.bytes.size();
    // For ignored input the key must be the default Key{}, not a half-decoded one.
    EXPECT_EQ(result.key, s.key) << s.bytes.size();
    EXPECT_EQ(result.length, s.length) << s.bytes.size();
  }
}

TEST(WithConsoleShiftState, AddsCtrlAndAltToThePlainKey) {
  // These console state bits differ from the modifier numbers inside sequences: Alt is 8 here, but
  // 2 there.
  constexpr int kShiftBit = 0x01, kCtrlBit = 0x04, kAltBit = 0x08;
  struct Case {
    Key key;
    int state;
    Key expected;
  };
  // Alt wins when both are held: Up with 0x08 | 0x04 gives Alt-Up. Characters and keys already in
  // a modified form come back unchanged, so a modifier that the bytes already carried is not
  // applied twice.
  for (const Case& c : {
           Case{keys::kLeft, kCtrlBit, keys::kCtrlLeft},
           Case{keys::kPgUp, kCtrlBit, keys::kCtrlPgUp},
           Case{keys::kHome, kCtrlBit, keys::kCtrlHome},
           Case{keys::F(3), kCtrlBit, keys::CtrlF(3)},
           Case{keys::F(3), kAltBit, keys::AltF(3)},
           Case{keys::kUp, kAltBit | kCtrlBit, keys::kAltUp},
           Case{keys::kLeft, kShiftBit, keys::kLeft},         // Shift adds nothing
           Case{keys::ShiftF(4), kCtrlBit, keys::ShiftF(4)},  // already a modified form
           Case{Key::Char('a'), kCtrlBit, Key::Char('a')},
           Case{keys::Alt('X'), kAltBit, keys::Alt('X')},
       }) {
    EXPECT_EQ(WithConsoleShiftState(c.key, c.state), c.expected)
        << KeyName(c.key) << " state " << c.state;
  }
}

TEST(DecodeKey, SingleByteLocaleTakesLatin1) {
  // In UTF-8 the byte 0xE9 would open a three-byte character. With the first option false it
  // stands alone and gives the same key as \xc3\xa9 in the table above.
  DecodeResult result = DecodeKey("\xe9", KeyDecoderOptions{false, false});
  ASSERT_EQ(result.status, DecodeStatus::kKey);
  EXPECT_EQ(result.key, Key::Char(0x82));  // e acute in code page 437
}

}  // namespace
}  // namespace plat
