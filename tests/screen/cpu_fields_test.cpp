// The CPU, CYCLES, PORTS and TIMER fields and the flag row after commands.
#include "screen_fixture.h"

namespace zev::testing {
namespace {

class CpuFields : public ScreenFixture {};

struct FieldCase {
  const char* command;
  int row;
  int col;
  const char* shown;
};

TEST_F(CpuFields, EachRegisterCommandRewritesItsField) {
  const FieldCase cases[] = {
      {"A 3C", 2, 7, "3C"},     {"X 5", 3, 7, "05"},       {"SP F0", 4, 7, "F0"},
      {"PC 2A5", 5, 5, "02A5"}, {"PORTA 81", 2, 17, "00"},  // DDRA 0: the port reads its inputs
      {"DDRA F0", 4, 17, "F0"}, {"DDRB 3", 5, 17, "03"},   {"TCSR 10", 8, 17, "10"},
      {"CY 1234", 8, 5, "1234"},
  };
  Start();
  for (const FieldCase& c : cases) {
    Type({c.command});
    EXPECT_EQ(Text(c.row, c.col, static_cast<int>(std::string(c.shown).size())), c.shown)
        << c.command;
  }
}

TEST_F(CpuFields, UndefinedValuesShowAsXX) {
  Start();
  // After reset A and X are uninitialised; the PC without a reset vector is undefined.
  EXPECT_EQ(Text(2, 7, 2), "XX");
  EXPECT_EQ(Text(3, 7, 2), "XX");
  EXPECT_EQ(Text(5, 5, 4), "XXXX");
}

TEST_F(CpuFields, PortFieldMixesLatchAndInputsByDirection) {
  Start();
  Type({"DDRA 0F", "PORTA 05", "INPUTA A0"});
  EXPECT_EQ(Text(2, 17, 2), "A5");
  Type({"DDRB 1", "PORTB 1", "INPUTB 2"});
  EXPECT_EQ(Text(3, 17, 2), "03");
}

TEST_F(CpuFields, FlagLettersStandUnderTheLegend) {
  Start();
  EXPECT_EQ(Text(11, 12, 9), "...HINZC ");
  Type({"I 0", "H 1", "Z 1"});
  EXPECT_EQ(Text(12, 12, 8), "111H..Z.");
  Type({"CCR 1D"});  // N and Z are never set together
  EXPECT_EQ(Text(12, 15, 5), "HIN.C");
  Type({"CCR 0"});
  EXPECT_EQ(Text(12, 15, 5), ".....");
}

TEST_F(CpuFields, StepAdvancesPcCyclesAndRegisters) {
  Start();
  // LDA #$42; INCA at $200.
  Type({"MM 200 A6 42 4C", "PC 200", "ST", "ST"});
  EXPECT_EQ(Text(2, 7, 2), "43");
  EXPECT_EQ(Text(5, 5, 4), "0203");
  EXPECT_EQ(Text(8, 5, 4), "0005");
}

TEST_F(CpuFields, FieldsKeepTheirLayoutColours) {
  Start();
  Type({"A 1", "TCSR 10"});
  EXPECT_EQ(AttrAt(2, 7), Slot(ColourSlot::kText));
  EXPECT_EQ(AttrAt(2, 11), Slot(ColourSlot::kPort));
  EXPECT_EQ(AttrAt(8, 17), Slot(ColourSlot::kTimer));
  EXPECT_EQ(AttrAt(1, 1), Slot(ColourSlot::kFrame));
  EXPECT_EQ(Text(12, 2, 6), "ZEV05K");
  EXPECT_EQ(Text(12, 22, 11), "POD:missing");
  EXPECT_EQ(AttrAt(12, 22), Slot(ColourSlot::kHighlight));
}

}  // namespace
}  // namespace zev::testing

namespace zev::testing {
namespace {

// Stops a run at its first key check and keeps what the terminal showed then.
class SnapshotKeyPoll final : public KeyPoll {
 public:
  explicit SnapshotKeyPoll(const plat::MemoryDisplay& display) : display_(display) {}
  bool TakeWaitingKey() override {
    shown = display_.Shown();
    return true;
  }
  plat::CellGrid shown{};

 private:
  const plat::MemoryDisplay& display_;
};

TEST_F(CpuFields, FreeRunShowsDashesOnTheTerminalWhileItRuns) {
  Start();
  // BRA * at $200.
  Type({"MM 200 20 FE", "PC 200", "A 1", "DDRA 0F"});
  SnapshotKeyPoll poll(display);
  session.GetMachine().hooks.keys = &poll;
  Type({"GO"});
  struct {
    int row;
    int col;
    const char* shown;
  } cases[] = {
      {2, 7, "--"},   {5, 5, "----"}, {8, 5, "----"},  {2, 17, "--"},
      {4, 17, "--"},  {8, 17, "--"},  {12, 15, "-----"}, {6, 21, "  "},
      {14, 10, "-- --"}, {3, kCodeCol, "    "},
  };
  for (const auto& c : cases) {
    const auto width = static_cast<int>(std::string(c.shown).size());
    EXPECT_EQ(TextOf(poll.shown, c.row, c.col, width), c.shown) << c.row << "," << c.col;
  }
  // The run ended: the fields are back.
  EXPECT_EQ(Text(2, 7, 2), "01");
  EXPECT_EQ(Text(4, 17, 2), "0F");
}

}  // namespace
}  // namespace zev::testing
