/*
 * Checks moving programs between files and simulated memory with LOAD, LOADH and UPLOAD, including
 * prompts, missing files, damaged records and unusual upload targets. Most tests write files into
 * the session's folder, run command lines and compare the printed lines with the memory cells or
 * files that result. A command that lacks a name takes its answer from the following input line,
 * so the order of the lines in one string matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "commands/command_screen.h"
#include "commands/object_commands.h"
#include "object_fixtures.h"
#include "session.h"
#include "simcore/machine.h"

namespace zev {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class ObjectCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.Start({}));
    session_.Execute("LISTOFF\n");
  }
  // Full paths keep the tests independent of the directory they are started in.
  std::string Path(const std::string& name) const { return (session_.folder.path() / name).string(); }
  void Write(const std::string& name, const std::string& bytes) { session_.folder.WriteFile(name, bytes); }
  // Reads memory directly, so a check prints nothing and is not itself a command.
  CellValue Cell(uint16_t address) const { return session_.machine.memory.cells[address]; }
  std::vector<std::string> Run(const std::string& lines) { return session_.Execute(lines); }

  testing::Session session_;
};

TEST_F(ObjectCommands, LoadPutsBytesInMemoryAndFindsTheMapInEitherCase) {
  Write("prog.s19", testing::ProgramS19());
  Write("prog.map", testing::ProgramMap());
  // Handed over as the workbench names it: upper-case extension.
  const auto out = Run("LOAD " + Path("prog.S19") + "\n");
  EXPECT_THAT(out, ElementsAre("Loading - loaded.", "MAP file also loaded"));
  for (std::size_t i = 0; i < testing::kProgram.size(); ++i) EXPECT_EQ(Cell(0x200 + i), testing::kProgram[i]);
  EXPECT_EQ(Cell(0x3FE), 0x02);
  EXPECT_EQ(Cell(0x206), kCellXX);  // not loaded, still XX
  EXPECT_EQ(session_.machine.PC, PcUndefined);  // LOAD does not reset

  // Run to a label by name and look at the result.
  Run("RESET\nGOTIL LOOP\n");
  EXPECT_EQ(session_.machine.PC, 0x204);
  EXPECT_EQ(session_.machine.A, 5);
  EXPECT_EQ(Cell(0xE0), 5);
  // The upper bits of 4204 are dropped, which leaves 0204, the address of LOOP.
  EXPECT_THAT(Run("WHEREIS RESULT\nWHEREIS 4204\n"), ElementsAre("00E0 = RESULT          ", "0204 = LOOP            "));
}

TEST_F(ObjectCommands, LoadWithoutExtensionAndWithoutMap) {
  Write("prog.s19", testing::ProgramS19());
  // The name comes from the prompt and gets .s19 added. A missing map is reported but does not
  // undo the load.
  EXPECT_THAT(Run("LOAD\n" + Path("prog") + "\n"),
              ElementsAre(" Name of object file : ", "Loading - loaded.", "No MAP file loaded"));
  EXPECT_EQ(Cell(0x200), 0xA6);
}

// Headless there is nobody to answer a repeated question: the load is
// cancelled and the next line is a command again (the screen asks again).
TEST_F(ObjectCommands, MissingFileCancelsTheLoadAndTheNextLineIsACommand) {
  Write("prog.s19", testing::ProgramS19());
  // REG is there to show how the second line is read: a repeated question would swallow it as a
  // file name and no register line would appear.
  const auto out = Run("LOAD " + Path("nothere") + "\nREG\nLOAD " + Path("prog") + "\n");
  EXPECT_THAT(out, ElementsAre("      No such file : " + Path("nothere.s19"), StartsWith("PC=XXXX"),
                               "Loading - loaded.", "No MAP file loaded"));
  EXPECT_EQ(Cell(0x200), 0xA6);
}

// On the screen someone can answer: the question is asked until a name is
// found or the answer is empty.
class QuietScreen : public CommandScreen {
 public:
  // The overrides do nothing because the tests need just a screen to be present in the context,
  // which is what makes the question repeat.
  void ToggleSourceDisplay() override {}
  void ShowSourceInfo() override {}
  bool RedrawBreakpointMarks() override { return false; }
  void RunColoursDialog() override {}
  void ShowMonochrome() override {}
  void OpenHelp(std::string_view) override {}
};

TEST_F(ObjectCommands, OnTheScreenAMissingFileIsAskedForAgain) {
  QuietScreen screen;
  session_.context.screen = &screen;
  Write("prog.s19", testing::ProgramS19());
  // The first name comes with the command and the next two lines answer the repeated question; the
  // third one exists and ends it.
  const auto out = Run("LOAD " + Path("nothere") + "\n" + Path("gone") + "\n" + Path("prog") + "\n");
  EXPECT_THAT(out, ElementsAre("      No such file : " + Path("nothere.s19"), " Name of object file: ",
                               "      No such file : " + Path("gone.s19"), " Name of object file: ",
                               "Loading - loaded.", "No MAP file loaded"));
  EXPECT_EQ(Cell(0x200), 0xA6);

  // An empty answer cancels: memory stays as it was and the next line is a command.
  EXPECT_THAT(Run("LOADH " + Path("nothere") + "\n\nREG\n"),
              ElementsAre("      No such file : " + Path("nothere.hex"), " Name of object file: ", StartsWith("PC=XXXX")));
  // The session outlives this local screen, so its pointer is cleared before the screen is
  // destroyed.
  session_.context.screen = nullptr;
}

TEST_F(ObjectCommands, EmptyNameIsMessage19) {
  EXPECT_THAT(Run("LOAD\n\n"), ElementsAre(" Name of object file : ", "Missing file name. "));
}

TEST_F(ObjectCommands, ChecksumErrorStopsButKeepsEarlierRecords) {
  std::string bad = testing::SRecord(0x210, {1, 2, 3});
  // The record ends in two checksum digits, CR and LF, so size - 3 is the last digit. Flipping its
  // low bit turns E1 into E0, still valid hexadecimal, so the sum is wrong rather than the
  // characters.
  bad[bad.size() - 3] ^= 1;  // spoil the checksum
  Write("bad.s19", testing::SRecord(0x200, {0x11, 0x22}) + bad + testing::SRecord(0x220, {0x33}));
  // The spoiled record stores none of its bytes and the record after it is not reached, but the
  // one before it stays in memory and the map is still looked for.
  EXPECT_THAT(Run("LOAD " + Path("bad.s19") + "\n"),
              ElementsAre("Loading - Checksum error ", "loaded.", "No MAP file loaded"));
  EXPECT_EQ(Cell(0x200), 0x11);
  EXPECT_EQ(Cell(0x210), kCellXX);
  EXPECT_EQ(Cell(0x220), kCellXX);

  // ZZ is not hexadecimal, which gives a different message with the number of the line in the
  // file.
  Write("chars.s19", testing::SRecord(0x200, {0x44}) + "S1050230A6ZZ53\r\n");
  EXPECT_THAT(Run("LOAD " + Path("chars.s19") + "\n"),
              ElementsAre("Loading - Invalid record in line 2 - load stopped.", "loaded.", "No MAP file loaded"));
  EXPECT_EQ(Cell(0x200), 0x44);
}

// A refused write does not stop the load: 050 stays UU while the byte for 200 still arrives. The
// first message follows "Loading - " on the same line because that text has no line break of its
// own.
TEST_F(ObjectCommands, UnimplementedCellsAreRefusedOneByOneAndTheLoadGoesOn) {
  Write("uu.s19", testing::SRecord(0x050, {1, 2}) + testing::SRecord(0x200, {0x9D}) + testing::SRecord(0x500, {7}));
  const auto out = Run("LOAD " + Path("uu.s19") + "\n");
  EXPECT_THAT(out, ElementsAre("Loading - Attempt to write to unimplemented (UU) memory. ",
                               "Attempt to write to unimplemented (UU) memory. ", "loaded.", "No MAP file loaded"));
  EXPECT_EQ(Cell(0x050), kCellUU);
  EXPECT_EQ(Cell(0x200), 0x9D);
}

// LOADH looks for the map before it reads the object file, the reverse of LOAD, and the order of
// the two messages shows it.
TEST_F(ObjectCommands, LoadHTriesTheMapFirstAndReadsIntelHex) {
  Write("prog.hex", testing::ProgramHex());
  Write("prog.MAP", testing::ProgramMap());
  EXPECT_THAT(Run("LOADH " + Path("prog") + "\n"), ElementsAre("MAP file also loaded", "Loading - loaded."));
  for (std::size_t i = 0; i < testing::kProgram.size(); ++i) EXPECT_EQ(Cell(0x200 + i), testing::kProgram[i]);
  Run("RESET\nGOTIL LOOP\n");
  EXPECT_EQ(session_.machine.PC, 0x204);
  EXPECT_EQ(Cell(0xE0), 5);
}

// Without a single S1 record the file is read to its end without an error, so the extra message is
// what tells the user that nothing came in.
TEST_F(ObjectCommands, WrongKindOfFileSaysNothingWasLoaded) {
  Write("prog.hex", testing::ProgramHex());
  EXPECT_THAT(Run("LOAD " + Path("prog.hex") + "\n"),
              ElementsAre("Loading - loaded.", "No S1 records in this file.", "No MAP file loaded"));
}

// UPLOAD writes a separate block for each run of defined cells and leaves out XX cells. That way
// the second session ends up with the same undefined cells as well as the same bytes.
TEST_F(ObjectCommands, UploadThenLoadGivesTheSameMemory) {
  Write("prog.s19", testing::ProgramS19());
  Run("LOAD " + Path("prog") + "\nMM 300 1 2 3\nUPLOAD " + Path("out.s19") + "\n");
  ASSERT_TRUE(session_.folder.Exists("out.s19"));
  EXPECT_EQ(session_.folder.ReadFile("out.s19"),
            testing::SRecord(0x200, testing::kProgram) + testing::SRecord(0x300, {1, 2, 3}) +
                testing::SRecord(0x3F0, {2}) +  // the COP register cell is defined too
                testing::SRecord(0x3FE, {2, 0}) + "S9030000FC\r\n");

  testing::Session other;
  ASSERT_TRUE(other.Start({}));
  other.Execute("LOAD " + Path("out") + "\n");
  for (uint16_t a = 0x200; a < 0x400; ++a) ASSERT_EQ(other.machine.memory.cells[a], Cell(a)) << a;
}

// LOAD adds an extension to a bare name but UPLOAD does not, so the file is called exactly "bare".
TEST_F(ObjectCommands, UploadWritesTheNameAsTyped) {
  Run("MM 200 1\nUPLOAD " + Path("bare") + "\n");
  EXPECT_FALSE(session_.folder.Exists("bare.s19"));
  EXPECT_THAT(session_.folder.ReadFile("bare"), StartsWith(testing::SRecord(0x200, {1})));
}

// Input that ends at a prompt ends the prompt's line, as an empty answer
// would: what the command prints next does not run into it.
TEST(PromptAtEndOfInput, EndsThePromptLine) {
  const std::string registers = "PC=XXXX A=XX X=XX SP=FF CCR=01000 IRQ=1 \n";
  testing::TempFolder files;
  // CAPTURE asks its question only if the file is already there, so an empty one is enough.
  files.WriteFile("cap.txt", "");
  const std::string missing = (files.path() / "nothere").string();
  const struct {
    std::string line;
    std::string shown;
  } cases[] = {
      {"LOAD", " Name of object file : \nMissing file name. \n"},
      {"LOADH", " Name of object file : \nMissing file name. \n"},
      {"LOAD " + missing, "      No such file : " + missing + ".s19\n"},
      {"SCRIPT", " Name of script file : \nScript file  not found.\n"},
      {"LOADMAP", " Name of MAP file: \nMap file not found - usage: LOADMAP filename\n"},
      {"UPLOAD", " Name of S19 file to write : \n"},
      {"CAPTURE " + (files.path() / "cap.txt").string(), "File exists :  A - append  R - rewrite \n" + registers},
      {"ASM 200", "0200        XX     uninitialized         \n" + registers},
      {"MM 200", "0200 = XX \n" + registers},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    testing::Session session;
    ASSERT_TRUE(session.Start({}));
    // The input holds just the command line, so the read at the prompt meets the end of input at
    // once.
    session.in.str(c.line + "\n");
    // The loop is run directly and its raw output compared, since the line break that closes the
    // prompt is the point here.
    RunCommandLoop(session.context, session.dispatcher);
    EXPECT_EQ(session.out.str(), c.shown);
  }
}

// A path that cannot be opened is named in the message, while an empty answer just cancels without
// one.
TEST_F(ObjectCommands, UploadReportsAFileThatCannotBeWritten) {
  EXPECT_THAT(Run("UPLOAD " + Path("no/such/dir/out.s19") + "\nUPLOAD\n\n"),
              ElementsAre("Cannot write file " + Path("no/such/dir/out.s19"), " Name of S19 file to write : "));
}

// UPLOAD never replaces what is not a regular file: a link stays and the
// file it names gets the records, a device or FIFO is written in place or
// refused, and the old file's permission bits are kept.
TEST_F(ObjectCommands, UploadThroughALinkKeepsTheLinkAndWritesItsFile) {
  std::filesystem::create_directory(Path("real"));
  // The link's target is relative to the link's own folder, and only the directory exists so far;
  // UPLOAD creates the file through the link.
  std::filesystem::create_symlink("real/prog.s19", Path("prog.s19"));
  Run("MM 200 9D\nUPLOAD " + Path("prog.s19") + "\n");
  // symlink_status looks at the link itself; status would follow it and describe the target.
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(Path("prog.s19"))));
  // The last byte is the checksum, the complement of the sum of the others: 04 + 02 + 00 + 9D =
  // A3, which gives 5C.
  EXPECT_THAT(session_.folder.ReadFile("real/prog.s19"), StartsWith("S10402009D5C\r\n"));
}

TEST_F(ObjectCommands, UploadOntoADeviceWritesInPlaceAndTheNodeStays) {
  const auto device = Path("null");
  // Making a device node usually needs special rights, so the test is skipped where the system
  // refuses.
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "mknod not allowed";
  EXPECT_THAT(Run("MM 200 9D\nUPLOAD " + device + "\n"), ::testing::IsEmpty());
  struct stat info{};
  ASSERT_EQ(::lstat(device.c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// Opening a FIFO for writing normally waits until someone reads it. UPLOAD must report failure at
// once, or this test would hang.
TEST_F(ObjectCommands, UploadOntoAFifoNobodyReadsIsRefusedWithoutWaiting) {
  const auto fifo = Path("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THAT(Run("UPLOAD " + fifo + "\n"), ElementsAre("Cannot write file " + fifo));
  struct stat info{};
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(ObjectCommands, UploadKeepsTheOldFilesPermissionBits) {
  Write("prog.s19", "old");
  // 0604 is an unlikely mode for a newly created file, so keeping it cannot be mistaken for the
  // default permissions.
  ASSERT_EQ(::chmod(Path("prog.s19").c_str(), 0604), 0);
  Run("MM 200 9D\nUPLOAD " + Path("prog.s19") + "\n");
  struct stat info{};
  ASSERT_EQ(::stat(Path("prog.s19").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_THAT(session_.folder.ReadFile("prog.s19"), StartsWith("S10402009D5C\r\n"));
}

// The files must be in place before Start, which gets a name without an extension. Unlike LOAD,
// loading at startup also resets, so the PC already holds 200 from the vector.
TEST(StartupObject, LoadsWithMapAndResets) {
  testing::Session session;
  session.folder.WriteFile("prog.s19", testing::ProgramS19());
  session.folder.WriteFile("prog.map", testing::ProgramMap());
  ASSERT_TRUE(session.Start({(session.folder.path() / "prog").string()}));
  EXPECT_THAT(session.StartupLines(), Contains("MAP file also loaded"));
  EXPECT_EQ(session.machine.PC, 0x200);
  session.Execute("LISTOFF\nGOTIL LOOP\n");
  EXPECT_EQ(session.machine.PC, 0x204);
}

// Words are counted from 0, the command itself. Blanks and a comma between two words act as one
// separator, so " , " does not make an empty argument, and a word that is not there gives an empty
// string. Blanks after the last word are dropped.
TEST(RawArgument, KeepsCaseAndEveryCharacterOfAName) {
  EXPECT_EQ(RawArgument("load My/Prog.S19", 1), "My/Prog.S19");
  EXPECT_EQ(RawArgument("  CAPTURE , out.txt more", 1), "out.txt");
  EXPECT_EQ(RawArgument("CAPTURE , out.txt more", 2), "more");
  EXPECT_EQ(RawArgument("LOAD", 1), "");
  EXPECT_EQ(RawArgument("LOAD,prog", 1), "prog");
  EXPECT_EQ(RawArgument("load prog", 0), "load");
  // Characters the tokeniser drops would make another path: ~/cap.txt is
  // not /cap.txt, run#2.txt is not run.
  EXPECT_EQ(RawArgument("CAPTURE ~/cap.txt", 1), "~/cap.txt");
  EXPECT_EQ(RawArgument("CAPTURE run#2.txt", 1), "run#2.txt");
  EXPECT_EQ(RawArgument("SCRIPT (stim)  " + std::string(60, ' '), 1), "(stim)");
}

}  // namespace
}  // namespace zev
