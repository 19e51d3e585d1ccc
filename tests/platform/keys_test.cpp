/*
 * Pins down the scan codes and names of extended keys, the way back from an Alt key to its
 * character, and the byte form of a key: one byte for a character, a zero and the scan code for an
 * extended key.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// The scan codes the key tables of both programs are written with.
TEST(Keys, ScanCodesAreThoseOfThePcKeyboard) {
  struct Case {
    Key key;
    uint8_t scan;
    const char* name;
  };
  for (const Case& c : {
           Case{keys::F(1), 59, "F1"},          Case{keys::F(10), 68, "F10"},
           Case{keys::ShiftF(4), 87, "Shift-F4"}, Case{keys::CtrlF(3), 96, "Ctrl-F3"},
           Case{keys::AltF(3), 106, "Alt-F3"},  Case{keys::AltF(5), 108, "Alt-F5"},
           Case{keys::Alt('X'), 45, "Alt-X"},   Case{keys::Alt('p'), 25, "Alt-P"},
           Case{keys::Alt('G'), 34, "Alt-G"},   Case{keys::Alt('Z'), 44, "Alt-Z"},
           Case{keys::kCtrlPgUp, 132, "Ctrl-PgUp"}, Case{keys::kCtrlLeft, 115, "Ctrl-Left"},
       }) {
    EXPECT_TRUE(c.key.Extended()) << c.name;
    EXPECT_EQ(c.key.scan, c.scan) << c.name;
    EXPECT_EQ(KeyName(c.key), c.name);
  }
}

TEST(Keys, AltCharUndoesAlt) {
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(keys::AltChar(keys::Alt(c)), c);
  for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(keys::AltChar(keys::Alt(c)), c);
  EXPECT_EQ(keys::AltChar(keys::F(1)), 0);
  EXPECT_EQ(keys::AltChar(Key::Char('x')), 0);
  EXPECT_EQ(keys::Alt('!'), Key{});
}

TEST(Keys, BytesAreOneForACharacterAndTwoForAnExtendedKey) {
  EXPECT_EQ(KeyBytes(keys::Ctrl('K')), std::string("\x0b"));
  // The length 2 has to be given, since a string built from the bare literal would end at its
  // leading zero. 0x6a is 106, the scan code listed for Alt-F3 above.
  EXPECT_EQ(KeyBytes(keys::AltF(3)), std::string("\0\x6a", 2));
}

}  // namespace
}  // namespace plat
