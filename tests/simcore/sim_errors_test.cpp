// The numbered messages and their output form.

#include <gtest/gtest.h>

#include "simcore/sim_errors.h"
#include "test_chip.h"

namespace zev {
namespace {

using testing::Chip;
using Lines = std::vector<std::string>;

// The comparison is exact, so the blanks that end some texts, as in 4 and 19, are part of them.
// Number 49 has a text, while 0 and 50 lie outside the table and give an empty one.
TEST(MessageTable, NumberedFromOneWithExactTexts) {
  const std::pair<int, const char*> samples[] = {
      {1, "Unrecognizable or improper parameter value."},
      {4, "Preset breakpoint encountered. "},
      {7, "Checksum error "},
      {14, "Attempt to write to unimplemented (UU) memory. "},
      {19, "Missing file name. "},
      {32, "Attempt to use invalid stack value(s) on RET, RETI or RETSK"},
      {43, "ILADR Illegal Address Reset."},
      {49, "PC value undefined, check vectors and reset processor."},
  };
  for (auto [n, text] : samples) EXPECT_EQ(SimMessageText(n), text) << n;
  for (int n = 1; n <= kSimMessageCount; ++n) {
    EXPECT_FALSE(SimMessageText(n).empty()) << n;
    EXPECT_LE(SimMessageText(n).size(), 65u) << n;
  }
  // The names follow the numbers.
  EXPECT_EQ(SimMessageText(static_cast<int>(SimMessage::IllegalAddressReset)), "ILADR Illegal Address Reset.");
  EXPECT_EQ(SimMessageText(static_cast<int>(SimMessage::PcUndefined)),
            "PC value undefined, check vectors and reset processor.");
  EXPECT_TRUE(SimMessageText(0).empty());
  EXPECT_TRUE(SimMessageText(50).empty());
}

// The bell character goes to the screen in front of the text; the printer copy leaves it out.
TEST(ReportSimError, BellTextAndPrinterCopy) {
  Chip chip;
  ReportSimError(chip.m, SimMessage::OperatorInterrupt);
  EXPECT_EQ(chip.out.lines, Lines{"\aOperator interrupt."});
  EXPECT_EQ(chip.out.printed, Lines{"Operator interrupt."});
}

// A prefix leaves its line open and the next message completes it, which puts the bell between the
// two parts. The long prefix shows the location 03AB in four digits, the short one just its low
// byte AB.
TEST(ReportSimError, LocationPrefixCompletesWithTheNextMessage) {
  Chip chip;
  chip.m.ErrorLocation = 0x03AB;
  ReportSimError(chip.m, SimMessage::LocationPrefix);
  ReportSimError(chip.m, SimMessage::UnimplementedMemory);
  ReportSimError(chip.m, SimMessage::ShortLocationPrefix);
  ReportSimError(chip.m, SimMessage::UninitializedMemory);
  EXPECT_EQ(chip.out.lines, (Lines{"At location 03AB - \aAttempt to use unimplemented (UU) memory.",
                                   "At location AB - \aAttempt to use uninitialized (XX) memory."}));
  EXPECT_EQ(chip.out.printed, (Lines{"At location 03AB - Attempt to use unimplemented (UU) memory.",
                                     "At location AB - Attempt to use uninitialized (XX) memory."}));
  EXPECT_EQ(chip.m.ErrorLocation, 0x03AB);  // kept for the next use
}

TEST(ReportSimError, InvalidNumbersOnTheScreenOnly) {
  for (int n : {0, 50, 97, 100, -1}) {
    // A new chip for each number, so that exactly one line is expected. This message has neither a
    // bell nor a printer copy, unlike the numbered ones.
    Chip chip;
    ReportSimError(chip.m, static_cast<SimMessage>(n));
    EXPECT_EQ(chip.out.lines, Lines{"Invalid error call - consult system programmer."}) << n;
    EXPECT_TRUE(chip.out.printed.empty());
  }
}

}  // namespace
}  // namespace zev
