#include "commands/parse_value.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zev {
namespace {

class FakeSymbols : public SymbolLookup {
 public:
  std::map<std::string, uint16_t, std::less<>> values;
  std::optional<uint16_t> ValueOf(std::string_view name) const override {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  std::optional<std::string> NameOf(uint16_t value) const override {
    for (const auto& [name, v] : values)
      if (v == value) return name;
    return std::nullopt;
  }
};

struct ValueCase {
  const char* token;
  bool isValue;
  uint16_t value;
  bool improper;
};

class ParseValueTest : public ::testing::TestWithParam<ValueCase> {
 protected:
  ParseValueTest() {
    symbols.values = {{"LOOP", 0x0234}, {"ADD", 0x0111}, {"GONE", 0xFFFF}, {"PORTA_IN", 0}};
  }
  FakeSymbols symbols;
};

TEST_P(ParseValueTest, ReadsNumbersThenSymbols) {
  const ValueCase& c = GetParam();
  const ParsedValue parsed = ParseValue(c.token, &symbols);
  EXPECT_EQ(!parsed.notAValue, c.isValue) << c.token;
  EXPECT_EQ(parsed.improper, c.improper) << c.token;
  if (c.isValue) {
    EXPECT_EQ(parsed.value, c.value) << c.token;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, ParseValueTest,
    ::testing::Values(
        // Hexadecimal unless suffixed.
        ValueCase{"10", true, 0x10, false}, ValueCase{"FFFF", true, 0xFFFF, false},
        ValueCase{"BEEF", true, 0xBEEF, false}, ValueCase{"C0", true, 0xC0, false},
        ValueCase{"0", true, 0, false},
        ValueCase{"FFH", true, 0xFF, false}, ValueCase{"100T", true, 100, false},
        ValueCase{"65535T", true, 0xFFFF, false}, ValueCase{"17O", true, 15, false},
        ValueCase{"1010Q", true, 10, false}, ValueCase{"B", true, 0xB, false},
        // A number wins over a symbol of the same letters.
        ValueCase{"ADD", true, 0xADD, false},
        // Beyond 16 bits, or digits outside the base: not a number, so a symbol.
        ValueCase{"10000", false, 0, true}, ValueCase{"65536T", false, 0, true},
        ValueCase{"19O", false, 0, true}, ValueCase{"12Q", false, 0, true},
        ValueCase{"AT", false, 0, true},
        // "$", "%" and "!" are no digits.
        ValueCase{"$10", false, 0, true}, ValueCase{"%101", false, 0, true},
        ValueCase{"!10", false, 0, true},
        // A bare suffix is no number.
        ValueCase{"H", false, 0, true}, ValueCase{"Q", false, 0, true},
        ValueCase{"LOOP", true, 0x0234, false}, ValueCase{"PORTA_IN", true, 0, false},
        // A symbol valued $FFFF counts as not found.
        ValueCase{"GONE", false, 0, true}, ValueCase{"NOWHERE", false, 0, true},
        // An empty token is not a value, but not improper either.
        ValueCase{"", false, 0, false}));

TEST(ParseValueTest, WithoutSymbolsNamesAreNoValues) {
  const ParsedValue parsed = ParseValue("LOOP", nullptr);
  EXPECT_TRUE(parsed.notAValue);
  EXPECT_TRUE(parsed.improper);
}

}  // namespace
}  // namespace zev
