// The drawing of the package: each pin's level and direction after the
// data direction, latch and input level commands.
#include "screen_fixture.h"

namespace zev::testing {
namespace {

class ChipPins : public ScreenFixture {};

// Port A bits 0-3 on the left (rows 6-9, column 21), bits 4-7 on the right
// (rows 9-6, column 30).
struct PinCase {
  const char* ddra;
  const char* porta;
  const char* inputa;
  const char* left;   // PA0..PA3, top to bottom
  const char* right;  // PA7..PA4, top to bottom
};

std::string Column(const ScreenFixture& f, int col) {
  std::string shown;
  for (int row = 6; row <= 9; ++row) shown += f.screen.TextAt(row, col, 2) + " ";
  return shown;
}

TEST_F(ChipPins, PortAPinsFollowDirectionLatchAndInputs) {
  const PinCase cases[] = {
      {"0", "FF", "0", "0> 0> 0> 0> ", "<0 <0 <0 <0 "},    // all inputs, all low
      {"0", "0", "81", "1> 0> 0> 0> ", "<1 <0 <0 <0 "},    // inputs follow INPUTA
      {"FF", "81", "0", "1< 0< 0< 0< ", ">1 >0 >0 >0 "},   // outputs follow the latch
      {"FF", "0", "FF", "0< 0< 0< 0< ", ">0 >0 >0 >0 "},   // ... and not the inputs
      {"5A", "FF", "0", "0> 1< 0> 1< ", "<0 >1 <0 >1 "},   // mixed directions
  };
  Start();
  for (const PinCase& c : cases) {
    Type({std::string("DDRA ") + c.ddra, std::string("PORTA ") + c.porta,
          std::string("INPUTA ") + c.inputa});
    const std::string label = std::string("DDRA ") + c.ddra + " PORTA " + c.porta + " INPUTA " + c.inputa;
    EXPECT_EQ(Column(*this, 21), c.left) << label;
    EXPECT_EQ(Column(*this, 30), c.right) << label;
  }
}

TEST_F(ChipPins, PortBResetAndIrqPins) {
  Start();
  EXPECT_EQ(Text(2, 21, 2), "1>");  // no pod: RESET is always high
  Type({"DDRB 1", "PORTB 1", "INPUTB 2"});
  EXPECT_EQ(Text(4, 21, 2), "1<");  // PB0 output from the latch
  EXPECT_EQ(Text(3, 21, 2), "1>");  // PB1 input from INPUTB
  Type({"IRQ 0"});
  EXPECT_EQ(Text(5, 21, 2), "0>");
  Type({"IRQ 1"});
  EXPECT_EQ(Text(5, 21, 2), "1>");
}

TEST_F(ChipPins, OscillatorOptionTakesPb1) {
  Start();
  Type({"MOR 60"});
  EXPECT_EQ(Text(3, 20, 3), "Osc");
  Type({"MOR 20"});
  EXPECT_EQ(Text(3, 20, 3), " 0>");
}

TEST_F(ChipPins, PackageOutlineAndPinNames) {
  Start();
  EXPECT_EQ(Text(1, 23, 7), "\xDA\xC4\xC4~\xC4\xC4\xBF");
  EXPECT_EQ(Text(2, 24, 5), "Rst O");
  EXPECT_EQ(Text(9, 24, 5), "A3 A4");
  EXPECT_EQ(Text(4, 30, 3), "Gnd");
  EXPECT_EQ(Text(5, 30, 2), "5v");
}

}  // namespace
}  // namespace zev::testing
