// The PROGRAM run: power-up and power-down prompts, the menu loop with its
// check before each item, Esc, Q, Ctrl-P and the highlight it keeps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pod/programmer_menu.h"
#include "pod/programmer_session.h"
#include "programmer_fixture.h"

namespace zev {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using test::Item;
using test::SocketRig;

// Each prompt here ends its line before the key is awaited, so "<key>" follows its text. The empty
// line at the end closes the sequence before the menu opens.
const std::vector<std::string> kPowerUp = {
    "Turn off Vcc and Vpp                    - PRESS ANY KEY", "<key>",
    "Place 68HC05K1 in the programing socket - PRESS ANY KEY", "<key>",
    "Turn on Vcc (+5v)                       - PRESS ANY KEY", "<key>",
    "Turn on Vpp                             - PRESS ANY KEY", "<key>",
    "",
};

// The command area is cleared once before the heading. A test that expects another "<clear>" from
// its menu item has to list it in the middle part.
const std::vector<std::string> kPowerDown = {
    "<clear>",
    "",
    "Remove Vpp then Vcc from part.",
    "Turn off Vpp         - PRESS ANY KEY", "<key>",
    "Turn off Vcc         - PRESS ANY KEY", "<key>",
    "Remove 68HC05K       - PRESS ANY KEY", "<key>",
    "Restore Vcc          - PRESS ANY KEY", "<key>",
    "",
};

// Puts the lines of the menu loop between the two fixed sequences. The comparison is for the whole
// record, so an extra or missing line anywhere fails the test.
std::vector<std::string> Framed(std::vector<std::string> middle) {
  std::vector<std::string> all = kPowerUp;
  all.insert(all.end(), middle.begin(), middle.end());
  all.insert(all.end(), kPowerDown.begin(), kPowerDown.end());
  return all;
}

// Runs from the first prompt to the last. A rig without picks left ends the loop by itself,
// because the console then answers Esc.
void RunSession(SocketRig& rig) { RunProgrammer(rig.bus, rig.clock, rig.console, rig.machine, rig.state); }

TEST(ProgrammerSession, EscLeavesWithoutASynchronisation) {
  SocketRig rig;
  rig.console.picks = {{MenuPick::Kind::kEscape, 0}};
  RunSession(rig);
  EXPECT_EQ(rig.console.Lines(), Framed({}));
  EXPECT_EQ(rig.counted.controlWrites, 1);  // power-up: held in reset, clock low
  // Only the 20 ms of power-up have passed; a synchronisation would have added 50 ms and more
  // control writes.
  EXPECT_EQ(rig.clock.NowMs(), 20);
  EXPECT_THAT(rig.console.highlights, ElementsAre(3));  // blank check the first time
}

TEST(ProgrammerSession, QuitClearsTheCommandAreaAndLeavesTheSameWay) {
  SocketRig rig;
  rig.console.picks = {Item(kMenuQuit)};
  RunSession(rig);
  // This "<clear>" comes from choosing Q and is followed by the one that opens the power-down
  // text. Esc, in the test above, gives only the latter.
  std::vector<std::string> expected = {"<clear>"};
  EXPECT_EQ(rig.console.Lines(), Framed(expected));
  // The same single write as with Esc, so Q is taken without the check that goes before the other
  // items.
  EXPECT_EQ(rig.counted.controlWrites, 1);
}

TEST(ProgrammerSession, EachItemIsCheckedFirstAndTheLastChoiceIsHighlighted) {
  SocketRig rig;
  // Three picks but four menus: the fourth finds the queue empty and gets Esc.
  rig.console.picks = {Item(3), Item(8), Item(8)};
  RunSession(rig);
  EXPECT_EQ(rig.console.Lines(),
            Framed({"<clear>", "Blank checking ................................ EPROM is blank", "<clear>",
                    "MOR = $00", "<clear>", "MOR = $00"}));
  // The first menu highlights 3 by default, the second because 3 was chosen, the next two because
  // 8 was chosen each time.
  EXPECT_THAT(rig.console.highlights, ElementsAre(3, 3, 8, 8));
}

TEST(ProgrammerSession, APartThatNeverAnswersIsReportedTwiceAfterTheThreeLines) {
  plat::SocketFaults faults;
  faults.mute = true;
  SocketRig rig(test::PartWith(faults));
  rig.console.picks = {Item(1)};
  RunSession(rig);
  // The last message stands twice in the record for one chosen item, and the loop still goes on to
  // a normal power-down.
  EXPECT_EQ(rig.console.Lines(),
            Framed({"<clear>", "Cannot communicate with the 68HC05K part. ",
                    "Verify which DOS printer port (LPT) you are using. ",
                    "Check all voltages, connections, and part placement. ", "", "Cannot communicate with part.",
                    "Cannot communicate with part."}));
  EXPECT_EQ(rig.port.Part().EpromByte(0x200), 0);
}

TEST(ProgrammerSession, CtrlPProgramsEpromPersonalityAndMorWithoutTheCheck) {
  SocketRig rig;
  rig.Define(0x200, 0x203);
  rig.machine.PersonalityImage.fill(0);
  rig.machine.PersonalityImage[2] = 0x80;
  PokeCell(rig.machine, kMor, 0x05);
  // The 3 is the highlight when Ctrl-P was pressed. It does not select the blank check, whose
  // lines are absent from the record.
  rig.console.picks = {{MenuPick::Kind::kCtrlP, 3}};
  RunSession(rig);
  // No "<clear>" appears between the sequences, unlike after a chosen item. Each "Hit any key"
  // text follows its "<key>" because that line is still open while the key is awaited, and the
  // next output ends it.
  EXPECT_EQ(rig.console.Lines(),
            Framed({"Programming location : $0203", "", "", "Verify complete : no errors", "<key>",
                    "Hit any key to continue ... ", "Programming personality bit location : $02", "",
                    "Personality EPROM has been programmed.", "Verifying PEPROM location $3F", "Verified!", "<key>",
                    "Hit any key to continue ... ", "MOR byte written and verified.", ""}));
  // The default base gives the low byte of $10 + $0203, which is $13.
  EXPECT_EQ(rig.port.Part().EpromByte(0x203), 0x13);
  EXPECT_TRUE(rig.port.Part().PersonalityBit(2));
  EXPECT_EQ(rig.port.Part().Mor(), 0x05);
}

TEST(ProgrammerSession, AMenuThatCannotBeShownIsGoofedUp) {
  SocketRig rig;
  rig.console.picks = {{MenuPick::Kind::kFailed, 0}};
  RunSession(rig);
  // A failed menu ends the loop after one message, but the power-down prompts still run, so the
  // user is told to take the voltages off.
  EXPECT_EQ(rig.console.Lines(), Framed({"goofed up"}));
}

// What PickByKey must return for one key code while item 4 is highlighted.
struct KeyCase {
  int key;
  MenuPick::Kind kind;
  int item;
};

class MenuKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MenuKeys, PickWithoutAScreen) {
  // The highlight is 4 so that Enter and Ctrl-P, which report it, can be told from the default of
  // 3.
  const std::optional<MenuPick> pick = PickByKey(GetParam().key, 4);
  // Fatal, because the lines below read the optional.
  ASSERT_TRUE(pick.has_value());
  EXPECT_EQ(pick->kind, GetParam().kind);
  EXPECT_EQ(pick->item, GetParam().item);
}

// A letter picks its item at once, with no Enter, in upper or lower case. Code 13 is Enter and
// takes the highlight, 27 is Esc and gives item 0, 16 is Ctrl-P and keeps the highlight.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeys,
    ::testing::Values(KeyCase{'P', MenuPick::Kind::kItem, 1}, KeyCase{'l', MenuPick::Kind::kItem, 2},
                      KeyCase{'B', MenuPick::Kind::kItem, 3}, KeyCase{'v', MenuPick::Kind::kItem, 4},
                      KeyCase{'E', MenuPick::Kind::kItem, 5}, KeyCase{'U', MenuPick::Kind::kItem, 6},
                      KeyCase{'M', MenuPick::Kind::kItem, 7}, KeyCase{'r', MenuPick::Kind::kItem, 8},
                      KeyCase{'Q', MenuPick::Kind::kItem, 9}, KeyCase{13, MenuPick::Kind::kItem, 4},
                      KeyCase{27, MenuPick::Kind::kEscape, 0}, KeyCase{16, MenuPick::Kind::kCtrlP, 4}));

TEST(MenuKeys, OtherKeysMeanNothing) {
  // An empty result means no pick at all, which differs from Esc. Digits are among these keys: "1"
  // does not choose the first item.
  for (int key : {int{'X'}, int{'1'}, int{' '}, 1}) EXPECT_FALSE(PickByKey(key, 3).has_value()) << key;
}

}  // namespace
}  // namespace zev
