// Start-up arguments, the pod's port check, colors.05k and eprom.per.
#include "commands/startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session.h"

namespace zev {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using testing::Session;
using testing::TempFolder;

constexpr const char* kColourError = "Error in reading color file.";
constexpr const char* kPersonalityError = "Error in reading perosonality eprom file, clearing array.";

// Builds ports whose device probe gives the same fixed answer for every name, so no test depends
// on the hardware of the computer it runs on.
SettingsPrinterPorts Ports(SettingsPrinterPorts::Settings settings, bool devicesPresent = false) {
  return SettingsPrinterPorts(std::move(settings),
                              [devicesPresent](const std::string&) { return devicesPresent; });
}

// One argument list with the values expected from parsing it. missingPort is 0 when the chosen
// port exists, otherwise the number of that port.
struct ArgumentCase {
  std::vector<std::string> arguments;
  bool monochrome, noBanner;
  int port;
  std::string objectFile;
  int missingPort;
};

class StartupArgumentsTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(StartupArgumentsTest, ReadsArgumentsInAnyOrder) {
  TempFolder folder;
  folder.WriteFile("prog.s19", "S9030000FC\n");
  folder.WriteFile("other.hex", ":00000001FF\n");
  // Only the second setting is filled, so port 2 exists and port 3 does not. Port 1 counts as
  // present although its setting is empty.
  const auto ports = Ports({std::nullopt, std::string("sim-pod"), std::nullopt});
  const ArgumentCase& c = GetParam();
  // Starts at a value that no case expects, so a 0 afterwards shows that the parser stored it.
  int missing = -1;
  const StartupArguments parsed = ParseStartupArguments(folder.path(), c.arguments, ports, missing);
  EXPECT_EQ(parsed.monochrome, c.monochrome);
  EXPECT_EQ(parsed.noBanner, c.noBanner);
  EXPECT_EQ(parsed.port, c.port);
  EXPECT_EQ(parsed.objectFile, c.objectFile);
  EXPECT_EQ(missing, c.missingPort);
}

// The object file is reported as typed: prog is found through prog.s19 but stays "prog". Words
// that are neither a switch, a port nor an existing file, such as nosuch or 12, change nothing.
// With 2 and 3 the later port counts. A missing port 3 leaves the object file empty even though
// prog.s19 exists.
INSTANTIATE_TEST_SUITE_P(
    Arguments, StartupArgumentsTest,
    ::testing::Values(ArgumentCase{{}, false, false, 1, "", 0},
                      ArgumentCase{{"bw", "*", "prog"}, true, true, 1, "prog", 0},
                      ArgumentCase{{"prog.s19", "2"}, false, false, 2, "prog.s19", 0},
                      ArgumentCase{{"other.hex", "nosuch", "**", "12"}, false, false, 1, "other.hex", 0},
                      // An object file name is not upper-cased.
                      ArgumentCase{{"PROG"}, false, false, 1, "", 0},
                      ArgumentCase{{"3", "prog"}, false, false, 3, "", 3},
                      ArgumentCase{{"2", "3"}, false, false, 3, "", 3}));

// Port 1 has to be switched off with the setting "none" to be missing, while port 2 is missing as
// soon as it has no setting. In both cases the message is the only output, because start-up ends
// before the register line.
TEST(StartupTest, MissingPortEndsStartUpWithItsMessage) {
  Session session;
  session.ports = Ports({std::string("none"), std::nullopt, std::nullopt});
  EXPECT_FALSE(session.Start());
  EXPECT_THAT(session.StartupLines(), ElementsAre("Port 1 does not exist."));

  Session second;
  EXPECT_FALSE(second.Start({"2"}));
  EXPECT_THAT(second.StartupLines(), ElementsAre("Port 2 does not exist."));
}

TEST(StartupTest, StartsWithTheChipResetAndTheRegisterLine) {
  Session session;
  ASSERT_TRUE(session.Start({"*", "BW"}));
  EXPECT_THAT(session.StartupLines(), ElementsAre(::testing::StartsWith("PC=XXXX A=XX X=XX SP=FF")));
  // After the reset a RAM cell is undefined (XX), while an address with no memory behind it is
  // marked unimplemented (UU).
  EXPECT_EQ(session.machine.memory.cells[0x0E0], kCellXX);
  EXPECT_EQ(session.machine.memory.cells[0x050], kCellUU);
  EXPECT_EQ(session.context.state.asmAddress, 0x200);
  EXPECT_EQ(session.context.state.dasmAddress, 0x200);
}

// Five bytes are the wrong size for either file, so both are refused. Neither refusal ends
// start-up: Start still returns true and the register line follows.
TEST(StartupTest, FileMessagesComeInStartUpOrderBeforeTheReset) {
  Session session;
  session.folder.WriteFile("colors.05k", "short");
  session.folder.WriteFile("eprom.per", "short");
  ASSERT_TRUE(session.Start());
  EXPECT_THAT(session.StartupLines(),
              ElementsAre(kColourError, kPersonalityError, ::testing::StartsWith("PC=XXXX ")));
}

// The size of a file to write and whether start-up takes it. The colour and personality suites
// share this type, each with its own sizes.
struct FileCase {
  std::size_t size;
  bool accepted;
};

class ColourFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(ColourFileTest, OnlyElevenBytesAreAccepted) {
  Session session;
  std::string bytes;
  // Each byte tells its own position, so index 10 must read 0x20 + 10 = 0x2A. A shifted or partial
  // load would show.
  for (std::size_t i = 0; i < GetParam().size; ++i) bytes += static_cast<char>(0x20 + i);
  session.folder.WriteFile("colors.05k", bytes);
  ASSERT_TRUE(session.Start());
  if (GetParam().accepted) {
    EXPECT_THAT(session.StartupLines(), Not(Contains(kColourError)));
    EXPECT_EQ(session.context.colours[0], 0x20);
    EXPECT_EQ(session.context.colours[10], 0x2A);
  } else {
    EXPECT_THAT(session.StartupLines(), Contains(kColourError));
    // A refused file must leave the default colours in place, with none of its bytes copied: index
    // 0 would otherwise be 0x20.
    EXPECT_EQ(session.context.colours[0], 0x1F);
    EXPECT_EQ(session.context.colours[8], 0x4F);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ColourFileTest,
                         ::testing::Values(FileCase{11, true}, FileCase{10, false},
                                           FileCase{12, false}, FileCase{0, false}));

// The file has a valid size and holds a byte that differs from both expected monochrome colours,
// so the check shows that bw wins over a good file. Reading it back afterwards proves that the
// replacement stays in memory.
TEST(ColourFileTest, MonochromeReplacesTheFileButLeavesIt) {
  Session session;
  session.folder.WriteFile("colors.05k", std::string(11, '\x2E'));
  ASSERT_TRUE(session.Start({"bw"}));
  EXPECT_EQ(session.context.colours[0], 0x0F);
  EXPECT_EQ(session.context.colours[9], 0x70);
  EXPECT_EQ(session.folder.ReadFile("colors.05k"), std::string(11, '\x2E'));
}

class PersonalityFileTest : public ::testing::TestWithParam<FileCase> {};

// Byte 0 of the file belongs to the MOR cell and the last of the 65 bytes ends up at index 63 of
// the image. The first byte differs from the rest so that a mix-up of the two parts is noticed.
TEST_P(PersonalityFileTest, LoadsSixtyFiveBytesAndWritesThemBackAtQuit) {
  Session session;
  std::string bytes(GetParam().size, '\x80');
  if (!bytes.empty()) bytes[0] = 0x25;
  session.folder.WriteFile("eprom.per", bytes);
  ASSERT_TRUE(session.Start());
  const Machine& m = session.machine;
  if (GetParam().accepted) {
    EXPECT_THAT(session.StartupLines(), Not(Contains(kPersonalityError)));
    EXPECT_EQ(m.memory.cells[kMor], 0x25);
    EXPECT_EQ(m.PersonalityImage[63], 0x80);
  } else {
    EXPECT_THAT(session.StartupLines(), Contains(kPersonalityError));
    EXPECT_EQ(m.memory.cells[kMor], 0);
    EXPECT_EQ(m.PersonalityImage[0], 0);
  }
  session.Run("QUIT\n");
  const std::string saved = session.folder.ReadFile("eprom.per");
  // An accepted file comes back byte for byte. A refused one is overwritten at quit with 65 zeros,
  // the cleared state, whatever its size was.
  EXPECT_EQ(saved, GetParam().accepted ? bytes : std::string(65, '\0'));
  EXPECT_FALSE(session.folder.Exists("eprom.per.new"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PersonalityFileTest,
                         ::testing::Values(FileCase{65, true}, FileCase{64, false},
                                           FileCase{66, false}));

// EXIT ends the command loop, so MOR 7 is not carried out and the saved first byte stays 5. An
// absent file gives the same zeros as a refused one, but without the message.
TEST(PersonalityFileTest, AbsentFileClearsSilentlyAndQuitWritesTheMor) {
  Session session;
  ASSERT_TRUE(session.Start());
  EXPECT_THAT(session.StartupLines(), Not(Contains(kPersonalityError)));
  session.Run("MOR 5\nEXIT\nMOR 7\n");
  std::string expected(65, '\0');
  expected[0] = 5;
  EXPECT_EQ(session.folder.ReadFile("eprom.per"), expected);
}

TEST(PersonalityFileTest, UnwritableFolderIsReportedAndTheOldFileKept) {
  Session session;
  ASSERT_TRUE(session.Start());
  // A directory under the file's name blocks the save even for a user whom permission bits would
  // not stop. It is made after Start so that loading still finds nothing there.
  std::filesystem::create_directory(session.folder.path() / "eprom.per");
  const auto out = session.Run("QUIT\n");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_THAT(out[0], ::testing::StartsWith("Unable to write personality eprom file "));
  EXPECT_TRUE(std::filesystem::is_directory(session.folder.path() / "eprom.per"));
}

// Saving must write to the link's target: putting a new file at the link's own path would replace
// the link and leave keep/eprom.per with its old zeros. The mode 0640 is set explicitly so that
// the final check can tell whether the save kept it.
TEST(PersonalityFileTest, ALinkedFileIsSavedThroughTheLinkWithItsBits) {
  Session session;
  std::filesystem::create_directory(session.folder.path() / "keep");
  session.folder.WriteFile("keep/eprom.per", std::string(65, '\0'));
  std::filesystem::permissions(session.folder.path() / "keep/eprom.per", std::filesystem::perms(0640));
  std::filesystem::create_symlink("keep/eprom.per", session.folder.path() / "eprom.per");
  ASSERT_TRUE(session.Start());
  session.Run("MOR 5\nQUIT\n");
  // symlink_status looks at the link itself, whereas status below follows it to the target.
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(session.folder.path() / "eprom.per")));
  std::string expected(65, '\0');
  expected[0] = 5;
  EXPECT_EQ(session.folder.ReadFile("keep/eprom.per"), expected);
  EXPECT_EQ(std::filesystem::status(session.folder.path() / "keep/eprom.per").permissions(),
            std::filesystem::perms(0640));
}

}  // namespace
}  // namespace zev
