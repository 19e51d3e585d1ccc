#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(Cp437, EveryCodeComesBackFromItsUnicodeForm) {
  // 0 is drawn as a blank and so has no way back.
  for (int code = 1; code < 256; ++code) {
    if (code < 32) continue;  // control codes are not read back as glyphs
    std::optional<uint8_t> back = UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(code)));
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
}

TEST(Cp437, GlyphsTheScreensUse) {
  struct Case {
    uint8_t code;
    char32_t unicode;
  };
  for (const Case& c : {Case{0x18, 0x2191}, Case{0x19, 0x2193}, Case{0x1A, 0x2192},
                        Case{0x1B, 0x2190}, Case{0xB0, 0x2591}, Case{0xB2, 0x2593},
                        Case{0xC4, 0x2500}, Case{0xCD, 0x2550}, Case{0xDB, 0x2588},
                        Case{0xE1, 0x00DF}, Case{0x00, 0x0020}, Case{0x7F, 0x2302}}) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.unicode) << int(c.code);
  }
}

TEST(Cp437, TextsConvertBothWays) {
  EXPECT_EQ(Cp437ToUtf8("a\xc4\xb3\tb"), "a\xe2\x94\x80\xe2\x94\x82\tb");
  EXPECT_EQ(Utf8ToCp437("a\xe2\x94\x80\xe2\x94\x82\tb"), "a\xc4\xb3\tb");
  EXPECT_EQ(Utf8ToCp437("\xe2\x82\xac"), "?");      // the euro sign has no code
  EXPECT_EQ(Utf8ToCp437("x\x82y"), "x\x82y");       // not UTF-8: bytes kept
  EXPECT_EQ(Utf8ToCp437("\xc3"), "\xc3");           // cut short: byte kept
}

}  // namespace
}  // namespace plat
