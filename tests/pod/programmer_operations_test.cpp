// The eight operations on the software part: what they print, what they
// program and what they bring back into the simulator.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "programmer_fixture.h"

namespace zev {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using test::SocketRig;

constexpr const char* kBlankDots = "Blank checking ................................";

// A part with one EPROM or MOR bit that reads as level whatever is programmed; level 0 spoils
// ones, level 1 spoils blank bytes.
plat::SimSocketPart PartStuck(std::uint16_t address, int bit, int level) {
  plat::SocketFaults faults;
  faults.stuck.push_back({address, bit, level});
  return test::PartWith(faults);
}

TEST(ProgramEprom, ProgramsEveryDefinedByteAndVerifiesWithoutErrors) {
  SocketRig rig;
  // $03F0 to $03F7 stay out: the cells there are not defined, so they must be neither programmed
  // nor reported.
  rig.Define(0x200, 0x3EF);
  rig.Define(0x3F8, 0x3FF);
  rig.programmer.ProgramEprom();
  // The address is rewritten on the same line while programming runs, so only the last one, $03FF,
  // is left in the record.
  EXPECT_THAT(rig.console.Lines(),
              ElementsAre("Programming location : $03FF", "", "", "Verify complete : no errors"));
  for (unsigned a = 0x200; a <= 0x3EF; ++a) ASSERT_EQ(rig.port.Part().EpromByte(a), (0x10 + a) & 0xFF) << a;
  EXPECT_EQ(rig.port.Part().EpromByte(0x3F1), 0x00);  // unimplemented in the simulator: not programmed
}

TEST(ProgramEprom, OnlyTheDefinedSixteenAddresses) {
  SocketRig rig;
  // A byte already in the part where the simulator holds nothing: neither
  // programmed nor verified.
  ASSERT_TRUE(rig.bus.PartSync(rig.console));
  // $0210 is programmed through the bus, past the Programmer, so it sets no flag in the state.
  // That is why the flag count further down is 16 and not 17.
  rig.bus.ProgramMode();
  rig.bus.ProgramByte(0x210, 0x77);
  rig.console.Forget();
  // Read after the synchronisation above, so the difference covers ProgramEprom alone.
  const std::int64_t before = rig.clock.NowMs();

  rig.Define(0x200, 0x20F);
  rig.programmer.ProgramEprom();
  EXPECT_THAT(rig.console.Lines(),
              ElementsAre("Programming location : $020F", "", "", "Verify complete : no errors"));
  // Two synchronisations and sixteen programming pulses.
  EXPECT_EQ(rig.clock.NowMs() - before, 2 * 50 + 16 * kProgramPulseMs);
  EXPECT_EQ(rig.state.image.flags.count(), 16u);
  EXPECT_EQ(rig.port.Part().EpromByte(0x20F), 0x1F);
  EXPECT_EQ(rig.port.Part().EpromByte(0x211), 0x00);
}

TEST(ProgramEprom, TheCopRegistersStartValueIsNoProgramByte) {
  SocketRig rig;
  // A fatal check of the precondition: the cell does hold a value from the start, 2, and the test
  // is about that value not being programmed.
  ASSERT_EQ(rig.machine.memory.cells[kCopRegister], 2);
  rig.programmer.ProgramEprom();
  EXPECT_EQ(rig.state.image.flags.count(), 0u);
  // With nothing to program no address is printed, and four blanks stand after the dollar sign.
  // The verify still runs and finds nothing to compare.
  EXPECT_THAT(rig.console.Lines(), ElementsAre("Programming location : $    ", "", "", "Verify complete : no errors"));
}

TEST(ProgramEprom, Programs3F0WhenDefinedWhichBlankCheckAndVerifyNeverLookAt) {
  SocketRig rig;
  // Any byte the user puts here, unlike the start value 2, is programmed with the others.
  rig.machine.memory.cells[kCopRegister] = 0x5A;
  rig.programmer.ProgramEprom();
  EXPECT_THAT(rig.console.Lines(), ElementsAre("Programming location : $03F0", "", "", "Verify complete : no errors"));
  EXPECT_EQ(rig.port.Part().EpromByte(0x3F0), 0x5A);

  rig.console.Forget();
  // $03F0 now holds $5A in the part, yet the report is blank, since the check passes over that
  // address.
  rig.programmer.BlankCheck();
  EXPECT_THAT(rig.console.Lines(), ElementsAre(std::string(kBlankDots) + " EPROM is blank"));

  rig.console.Forget();
  rig.machine.memory.cells[kCopRegister] = 0x11;  // differs from the part
  rig.programmer.VerifyEprom();
  EXPECT_THAT(rig.console.Lines(), ElementsAre("Initializing part ...", "$03FF", "Verified!"));
}

TEST(ProgramEprom, AStuckBitFailsTheVerifyWithItsLines) {
  // The fault is harmless in this first rig: the stuck bit is 0 in the byte wanted at $0205, so
  // programming and verifying see no difference.
  SocketRig rig(PartStuck(0x205, 3, 0));
  rig.Define(0x200, 0x20F, 0xF0);  // $205 holds $F5: bit 3 clear, programs fine
  rig.machine.memory.cells[0x206] = 0x08;
  rig.programmer.ProgramEprom();
  EXPECT_THAT(rig.console.Lines(), ElementsAre("Programming location : $020F", "", "", "Verify complete : no errors"));

  // Here the stuck bit is the only one set in the byte for $0206: $08 is wanted and $00 is read
  // back. The $FF at $020A sits beside it and verifies.
  SocketRig stuck(PartStuck(0x206, 3, 0));
  stuck.Define(0x200, 0x20F, 0xF0);
  stuck.machine.memory.cells[0x206] = 0x08;
  stuck.machine.memory.cells[0x20A] = 0xFF;
  stuck.programmer.ProgramEprom();
  EXPECT_THAT(stuck.console.Lines(),
              ElementsAre("Programming location : $020F", "",
                          "Verifying location : $0206 failed, EPROM > $00 should be > $08", "",
                          "Verify complete : 1 errors"));

  stuck.console.Forget();
  stuck.programmer.VerifyEprom();
  EXPECT_THAT(stuck.console.Lines(), ElementsAre("Initializing part ...", "$03FF", "1 locations did not verify -"));
  // One failure from the verify inside ProgramEprom and one from VerifyEprom; Forget cleared the
  // lines but not this counter.
  EXPECT_EQ(stuck.console.failures, 2);
  EXPECT_EQ(rig.console.failures, 0);
}

TEST(ProgramEprom, FlagsAccumulateOverTheRun) {
  SocketRig rig;
  rig.Define(0x200, 0x200);
  rig.programmer.ProgramEprom();
  // Makes $0200 undefined again, so the second run programs only $0300. The flag of $0200 stays
  // set because state outlives a single operation, which gives two flags.
  rig.machine.memory.cells[0x200] = kCellXX;
  rig.Define(0x300, 0x300);
  rig.console.Forget();
  rig.programmer.ProgramEprom();
  EXPECT_EQ(rig.state.image.flags.count(), 2u);
  EXPECT_TRUE(rig.state.image.flags.test(0x200));
  EXPECT_THAT(rig.console.Lines(), ElementsAre("Programming location : $0300", "", "", "Verify complete : no errors"));
}

TEST(BlankCheck, AFreshPartIsBlank) {
  SocketRig rig;
  rig.programmer.BlankCheck();
  EXPECT_THAT(rig.console.Lines(), ElementsAre(std::string(kBlankDots) + " EPROM is blank"));
  // Pins the number of dots, which is hard to see in the literal: 32.
  EXPECT_EQ(std::string(kBlankDots).size() - std::string("Blank checking ").size(), 32u);
}

TEST(BlankCheck, CountsTheBytesThatAreNotZero) {
  SocketRig rig;
  rig.Define(0x200, 0x202);
  rig.Define(0x3FF, 0x3FF);
  // The four bytes come out as $10, $11, $12 and $0F. None is zero, which matters because a
  // programmed $00 would still count as blank.
  rig.programmer.ProgramEprom();
  rig.console.Forget();
  rig.programmer.BlankCheck();
  EXPECT_THAT(rig.console.Lines(), ElementsAre(std::string(kBlankDots) + " 4 locations are not blank."));
}

TEST(BlankCheck, AStuckHighBitIsNotBlank) {
  // Nothing is programmed, but bit 0 of $03F9 is held at 1, so the byte reads $01 and counts as
  // one location.
  SocketRig rig(PartStuck(0x3F9, 0, 1));
  rig.programmer.BlankCheck();
  EXPECT_THAT(rig.console.Lines(), ElementsAre(std::string(kBlankDots) + " 1 locations are not blank."));
}

TEST(LoadSimulator, BringsBackWhatWasProgrammed) {
  SocketRig rig;
  rig.Define(0x200, 0x2FF);
  rig.Define(0x3F8, 0x3FF, 0x40);
  rig.programmer.ProgramEprom();
  // A copy taken before the part moves on to a second rig; it is the reference for what must come
  // back.
  const SimMemory programmed = rig.machine.memory;

  // A new machine with a copy of the programmed part, so matching cells can only have been loaded
  // from it.
  SocketRig fresh(rig.port.Part());
  fresh.programmer.LoadSimulator();
  EXPECT_THAT(fresh.console.Lines(), ElementsAre("Initializing part ...", "$03FF", "Done"));
  for (unsigned a = 0x200; a <= 0x3FF; ++a) {
    // These addresses were not defined when programming, so the reference has no byte there to
    // compare; the loaded cells are checked separately below.
    if (a >= 0x300 && a < 0x3F8) continue;
    ASSERT_EQ(fresh.machine.memory.cells[a], programmed.cells[a]) << a;
  }
  EXPECT_EQ(fresh.machine.memory.cells[0x300], 0x00);     // blank in the part: now defined as $00
  EXPECT_EQ(fresh.machine.memory.cells[0x3F1], kCellUU);  // nothing there in the chip
  EXPECT_EQ(fresh.machine.memory.cells[kCopRegister], 2);
}

TEST(VerifyEprom, CountsEveryDefinedCellThatDiffers) {
  SocketRig rig;
  rig.Define(0x200, 0x20F);
  rig.programmer.ProgramEprom();
  // Flips bit 0 of a programmed byte: the part has $11 at $0201, the simulator now $10.
  rig.machine.memory.cells[0x201] ^= 1;
  rig.machine.memory.cells[0x3A0] = 0x01;
  rig.machine.memory.cells[0x3A1] = 0x00;  // blank in the part: verifies
  rig.console.Forget();
  rig.programmer.VerifyEprom();
  // Two differ: $0201, and $03A0 with $01 against a blank byte. $03A1 matches as zero, and
  // undefined cells are left out of the count.
  EXPECT_THAT(rig.console.Lines(), ElementsAre("Initializing part ...", "$03FF", "2 locations did not verify -"));
}

TEST(PersonalityProgram, ProgramsOnlyExactOnesAndVerifiesBitSeven) {
  SocketRig rig;
  rig.machine.PersonalityImage.fill(0);
  rig.machine.PersonalityImage[4] = 0x80;
  // $81 is not exactly $80, so bit 5 is not programmed. The verify looks at bit 7 alone, finds it
  // set here and clear in the part, and reports one location.
  rig.machine.PersonalityImage[5] = 0x81;
  rig.machine.PersonalityImage[6] = 0x00;
  rig.programmer.ProgramPersonality();
  EXPECT_THAT(rig.console.Lines(),
              ElementsAre("Programming personality bit location : $04", "", "Personality EPROM has been programmed.",
                          "Verifying PEPROM location $3F", "1 locations did not verify -",
                          "This command will only program logic ones.", "Erase the part to create logic zeroes."));
  EXPECT_TRUE(rig.port.Part().PersonalityBit(4));
  EXPECT_FALSE(rig.port.Part().PersonalityBit(5));
  // The state keeps the value as the image had it, low bit included, although nothing was
  // programmed for it.
  EXPECT_EQ(rig.state.personality[5], 0x81);
  EXPECT_EQ(rig.console.failures, 1);
}

TEST(PersonalityProgram, VerifiesWhenEveryOneWasProgrammed) {
  SocketRig rig;
  rig.machine.PersonalityImage.fill(0);
  rig.machine.PersonalityImage[0] = 0x80;
  // The first and the last index together cover both ends of the array; the progress line ends on
  // the last one programmed, $3F.
  rig.machine.PersonalityImage[63] = 0x80;
  rig.programmer.ProgramPersonality();
  EXPECT_THAT(rig.console.Lines(),
              ElementsAre("Programming personality bit location : $3F", "", "Personality EPROM has been programmed.",
                          "Verifying PEPROM location $3F", "Verified!"));
}

TEST(PersonalityDump, ReadsEveryBitIntoTheSimulator) {
  SocketRig rig;
  rig.machine.PersonalityImage.fill(0);
  rig.machine.PersonalityImage[17] = 0x80;
  rig.programmer.ProgramPersonality();
  SocketRig fresh(rig.port.Part());
  // Filled with a value the dump does not produce, so each entry, the zeros too, must have been
  // written by it.
  fresh.machine.PersonalityImage.fill(0x81);
  fresh.programmer.DumpPersonality();
  EXPECT_THAT(fresh.console.Lines(), ElementsAre("Reading PEPROM location $3F", "Done!"));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(fresh.machine.PersonalityImage[i], i == 17 ? 0x80 : 0x00) << i;
}

TEST(PersonalityDump, APartThatStopsAnsweringLeavesTheArrayAlone) {
  plat::SocketFaults faults;
  faults.mute = true;
  SocketRig rig(test::PartWith(faults));
  rig.machine.PersonalityImage.fill(0x80);
  rig.programmer.DumpPersonality();
  // The synchronisation's lines go on where the progress stands, as in a
  // text window.
  EXPECT_THAT(rig.console.Lines(), ElementsAre("Reading PEPROM location $00Cannot communicate with the 68HC05K part. ",
                                               "Verify which DOS printer port (LPT) you are using. ",
                                               "Check all voltages, connections, and part placement. ", "",
                                               "Cannot communicate with part."));
  // The old value survives, since the operation stops before it has read a bit.
  EXPECT_EQ(rig.machine.PersonalityImage[0], 0x80);
}

TEST(MorProgram, WritesAndVerifiesTheSimulatedMor) {
  SocketRig rig;
  PokeCell(rig.machine, kMor, 0x24);
  rig.programmer.ProgramMorByte();
  EXPECT_THAT(rig.console.Lines(), ElementsAre("MOR byte written and verified.", ""));
  EXPECT_EQ(rig.port.Part().Mor(), 0x24);

  // The second rig gets the part but not the MOR cell, so $24 in its memory shows that ReadMorByte
  // stores what it reads.
  SocketRig reader(rig.port.Part());
  reader.programmer.ReadMorByte();
  EXPECT_THAT(reader.console.Lines(), ElementsAre("MOR = $24"));
  EXPECT_EQ(reader.machine.memory.cells[kMor], 0x24);
}

TEST(MorProgram, AMorThatDoesNotVerifyWaitsForAKey) {
  // In the fault list address $17 reaches the MOR. With bit 5 held at 0, $21 reads back as $01.
  SocketRig rig(PartStuck(0x17, 5, 0));
  PokeCell(rig.machine, kMor, 0x21);
  rig.programmer.ProgramMorByte();
  // The prompt has no line end, so it is still open when the key is awaited and appears after
  // "<key>".
  EXPECT_THAT(rig.console.Lines(),
              ElementsAre("MOR contains $01", "<key>", "MOR does not verify, hit any key to continue ... "));
  EXPECT_EQ(rig.console.keyWaits, 1);
  EXPECT_EQ(rig.console.failures, 1);
}

TEST(MorRead, AnUnreachablePartLeavesTheMor) {
  plat::SocketFaults faults;
  faults.mute = true;
  SocketRig rig(test::PartWith(faults));
  // A value that differs from a blank part's $00, so an overwrite would show.
  PokeCell(rig.machine, kMor, 0x42);
  rig.programmer.ReadMorByte();
  EXPECT_EQ(rig.machine.memory.cells[kMor], 0x42);
  EXPECT_EQ(rig.console.Lines().back(), "Cannot communicate with part.");
}

// Every operation that would report on bytes it never read stops at the
// failed synchronisation instead.
class UnreachablePart : public ::testing::TestWithParam<int> {};

TEST_P(UnreachablePart, StopsWithTheMessage) {
  plat::SocketFaults faults;
  faults.mute = true;
  SocketRig rig(test::PartWith(faults));
  rig.Define(0x200, 0x20F);
  // A full copy of the memory, compared cell by cell at the end to show that the failed operation
  // changed none of it.
  const SimMemory before = rig.machine.memory;
  rig.programmer.RunItem(GetParam());
  const std::vector<std::string> lines = rig.console.Lines();
  EXPECT_THAT(lines, ::testing::Contains("Cannot communicate with part."));
  // At least one, because the number of reports is not fixed across the items.
  EXPECT_GE(rig.console.failures, 1);
  for (const std::string& line : lines) {
    EXPECT_THAT(line, ::testing::Not(HasSubstr("Verified!")));
    EXPECT_THAT(line, ::testing::Not(HasSubstr("no errors")));
    EXPECT_THAT(line, ::testing::Not(HasSubstr("has been programmed")));
    EXPECT_THAT(line, ::testing::Not(HasSubstr("Done")));
    // The match is case-sensitive: it catches "EPROM is blank" and "locations are not blank", but
    // not the heading "Blank checking".
    EXPECT_THAT(line, ::testing::Not(HasSubstr("blank")));
  }
  for (unsigned a = 0; a < kMemorySize; ++a) ASSERT_EQ(rig.machine.memory.cells[a], before.cells[a]) << a;
}

// The upper bound is excluded, so the items are 1 to 8. Item 9, Quit, is no operation on the part.
INSTANTIATE_TEST_SUITE_P(Items, UnreachablePart, ::testing::Range(1, 9));

}  // namespace
}  // namespace zev
