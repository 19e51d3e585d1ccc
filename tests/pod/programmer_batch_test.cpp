// PROGRAM in zev05k --batch against the software part on LPT1: the menu
// takes one line per choice, and the part keeps its bytes in its file
// between runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

#include "programmer_fixture.h"

namespace zev {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// One newline answers one PRESS ANY KEY prompt. Power-up has four of them and power-down another
// four; with too few newlines here, the prompts would take the menu choices that follow.
const std::string kPowerUpKeys = "\n\n\n\n";
const std::string kPowerDownKeys = "\n\n\n\n";

// Blank lines stay in the result as empty strings, which the mute-part test needs to match its
// message block. A last line without a newline still counts, and empty text gives an empty vector.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// zev05k --batch in `folder` with LPT1 set to `socket`.
// The exit status is 1 when the part did not answer or did not verify.
std::vector<std::string> RunZev(const test::TempFolder& folder, const std::string& socket, const std::string& input,
                                int exitStatus = 0) {
  folder.Write("stdin.txt", input);
  const std::string program = std::string(KIT_BINARY_DIR) + "/bin/zev05k";
  // The cd makes relative names such as part.k1, eprom.per and back.s19 land in the test's own
  // folder, where later runs and checks find them. The single quotes keep paths with spaces in one
  // piece.
  const std::string command = "cd '" + folder.path().string() + "' && env ZEV05K_LPT1='" + socket + "' '" +
                              program + "' --batch <stdin.txt >stdout.txt 2>stderr.txt";
  // std::system returns a wait status, not the exit code, so it has to be taken apart with the W
  // macros. WIFEXITED comes first because WEXITSTATUS means nothing for a process that a signal
  // ended.
  const int status = std::system(command.c_str());
  // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void. The output
  // is returned even after a wrong status, and the message shows what went to stderr.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exitStatus) << folder.Read("stderr.txt");
  return SplitLines(folder.Read("stdout.txt"));
}

// Commands may follow the result, as the input is back at the command line once the power-down
// prompts have their keys.
std::string Program(const std::string& choices) { return "PROGRAM\n" + kPowerUpKeys + choices + kPowerDownKeys; }

TEST(ProgramCommand, ProgramsVerifiesAndKeepsThePartInItsFile) {
  test::TempFolder folder;
  // $200 to $20F inclusive is sixteen bytes, the same count that B reports after P has programmed
  // them.
  const auto out = RunZev(folder, "sim-socket:part.k1", "BF 200 20F 5A\n" + Program("P\nV\nB\nQ\n"));
  EXPECT_THAT(out, Contains("Programming location : $020F"));
  EXPECT_THAT(out, Contains("Verify complete : no errors"));
  EXPECT_THAT(out, Contains("Verified!"));
  EXPECT_THAT(out, Contains("Blank checking ................................ 16 locations are not blank."));
  EXPECT_THAT(out, Contains("Restore Vcc          - PRESS ANY KEY"));
  const std::string part = folder.Read("part.k1");
  // A fatal check, because substr(16, ...) below throws when the file is shorter than sixteen
  // bytes.
  ASSERT_EQ(part.size(), plat::SimSocketPart::kFileSize);
  EXPECT_EQ(part.substr(0, 16), std::string(16, '\x5A'));
  // Offset 0 in the file is address $0200, so offset 16 is $0210, and $1F0 bytes from there run to
  // $03FF: all still blank.
  EXPECT_EQ(part.substr(16, 0x1F0), std::string(0x1F0, '\0'));

  // A later run loads the part back into an empty simulator.
  std::filesystem::remove(folder.path() / "eprom.per");
  // L fills the simulator from the part file alone, then UPLOAD, typed after the power-down keys,
  // writes those cells out for checking.
  const auto again = RunZev(folder, "sim-socket:part.k1", Program("L\nQ\n") + "UPLOAD back.s19\n");
  EXPECT_THAT(again, Contains("Done"));
  const std::string back = folder.Read("back.s19");
  EXPECT_THAT(back, HasSubstr("S12402005A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A00000000000000000000000000000000"));
  // The count $0B covers two address bytes, eight data bytes and the checksum. $0B + $03 + $F8 =
  // $106; the complement of its low byte $06 is $F9.
  EXPECT_THAT(back, HasSubstr("S10B03F80000000000000000F9"));
}

TEST(ProgramCommand, MorAndPersonalityGoThroughThePart) {
  test::TempFolder folder;
  const auto out = RunZev(folder, "sim-socket:part.k1", "MOR 24\nPEBSR 5\nPECSR 20\n" + Program("M\nE\nQ\n"));
  EXPECT_THAT(out, Contains("MOR byte written and verified."));
  EXPECT_THAT(out, Contains("Verified!"));
  const std::string part = folder.Read("part.k1");
  ASSERT_EQ(part.size(), plat::SimSocketPart::kFileSize);
  // The MOR lies behind the 512 EPROM bytes and the eight bytes that hold 64 personality bits:
  // $200 + 8 = $208.
  EXPECT_EQ(static_cast<std::uint8_t>(part[0x208]), 0x24);
  EXPECT_EQ(static_cast<std::uint8_t>(part[0x200]), 0x20);  // personality bit 5

  // The simulated MOR is set to 0 first, so the $24 printed and saved by this run can only have
  // come from the part.
  const auto read = RunZev(folder, "sim-socket:part.k1", "MOR 0\n" + Program("R\nU\nQ\n") + "QUIT\n");
  EXPECT_THAT(read, Contains("MOR = $24"));
  EXPECT_THAT(read, Contains("Done!"));
  const std::string saved = folder.Read("eprom.per");
  // One MOR byte, then one byte for each of the 64 personality bits. Bit 5 is therefore at index 1
  // + 5, stored as $80 when set, while the part file packs it as $20.
  ASSERT_EQ(saved.size(), 65u);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[0]), 0x24);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[1 + 5]), 0x80);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[1 + 4]), 0x00);
}

TEST(ProgramCommand, AMutePartIsReportedAndTheMenuComesBack) {
  test::TempFolder folder;
  // Nothing stands before the comma, so the part has no file, only the fault. Q still has to work
  // after the failed B, and the exit status then tells of the failure.
  const auto out = RunZev(folder, "sim-socket:,mute", Program("B\nQ\n"), 1);
  const std::vector<std::string> expected = {
      "Cannot communicate with the 68HC05K part. ", "Verify which DOS printer port (LPT) you are using. ",
      "Check all voltages, connections, and part placement. ", "", "Cannot communicate with part.",
      "Cannot communicate with part.", "", "Remove Vpp then Vcc from part."};
  EXPECT_THAT(out, ::testing::IsSupersetOf(expected));
  // The superset check above names a missing line but ignores order. The search demands the same
  // lines one after another, ending in the power-down heading.
  const auto it = std::search(out.begin(), out.end(), expected.begin(), expected.end());
  EXPECT_NE(it, out.end());
}

TEST(ProgramCommand, ABadPartFileIsReportedAndThePartDoesNotAnswer) {
  test::TempFolder folder;
  folder.Write("part.k1", "short");
  const auto out = RunZev(folder, "sim-socket:part.k1", Program("B\nQ\n"), 1);
  EXPECT_THAT(out, Contains(HasSubstr("is not a sim-socket part file")));
  EXPECT_THAT(out, Contains("Cannot communicate with part."));
  // The rejected file must keep its bytes: neither the failed load nor the end of the run may
  // write a fresh part over it.
  EXPECT_EQ(folder.Read("part.k1"), "short");
}

TEST(ProgramCommand, AStuckBitFailsTheRun) {
  test::TempFolder folder;
  // Bit 0 of $0201 is held at 0, so $5B reads back as $5A there. The other fifteen bytes verify,
  // which leaves exactly one error and exit status 1.
  const auto out = RunZev(folder, "sim-socket:part.k1,stuck0=201.0", "BF 200 20F 5B\n" + Program("P\nQ\n"), 1);
  EXPECT_THAT(out, Contains("Verifying location : $0201 failed, EPROM > $5A should be > $5B"));
  EXPECT_THAT(out, Contains("Verify complete : 1 errors"));
}

TEST(ProgramCommand, EndOfInputLeavesTheMenuAndThePrompts) {
  test::TempFolder folder;
  // Input stops before the first prompt has its key. The run must neither hang nor fail: it still
  // prints the power-down prompts to the last one and exits with 0.
  const auto out = RunZev(folder, "sim-socket", "PROGRAM\n");
  EXPECT_THAT(out, Contains("Remove Vpp then Vcc from part."));
  EXPECT_THAT(out, Contains("Restore Vcc          - PRESS ANY KEY"));
}

}  // namespace
}  // namespace zev
