// tarn05k run as a program, the way a Makefile or CI job runs it.

#include <filesystem>
#include <string>
#include <vector>

#include "batch_fixture.h"

namespace tarn::testing {
namespace {

namespace fs = std::filesystem;

using Tarn05kTest = BatchFolderTest;

// Four bytes of code at $0200 and one word at $03FE, with a gap between them, so the object file
// needs two data records.
const std::string kSmall =
    " ORG $0200\r\n"
    "START LDA #1\r\n"
    " BRA START\r\n"
    " ORG $03FE\r\n"
    " DW START\r\n";

TEST_F(Tarn05kTest, SuccessIsSilentAndWritesTheChosenFiles) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  const Case cases[] = {
      {{}, {"small.s19", "small.lst", "small.map"}, {"small.hex"}},
      {{"--object=hex"}, {"small.hex", "small.lst", "small.map"}, {"small.s19"}},
      {{"--object=off", "--no-listing"}, {"small.map"}, {"small.s19", "small.hex", "small.lst"}},
      {{"--no-map", "--cycles", "--macros", "--includes"}, {"small.s19", "small.lst"}, {"small.map"}},
  };
  for (const Case& c : cases) {
    // Outputs of the case before are removed, or an old file could satisfy "present" or break
    // "absent".
    for (const char* name : {"small.s19", "small.hex", "small.lst", "small.map"}) fs::remove(Path(name));
    Write("small.asm", kSmall);
    std::vector<std::string> args{"--assemble", "small.asm"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProgramRun run = RunTarn(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Both streams must stay empty, so a build log shows nothing for a good run.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    for (const std::string& name : c.present) EXPECT_TRUE(Exists(name)) << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(Exists(name)) << name;
  }
  // This is the last case's output. LDA #1 is A601; BRA is 20FC, as the branch counts from $0204
  // back 4 to $0200. The first record's bytes 07 02 00 A6 01 20 FC add up to $1CC, and the
  // complement of the low byte CC is the checksum 33.
  EXPECT_EQ(Read("small.s19"), "S1070200A60120FC33\r\nS10503FE0200F7\r\nS9030000FC\r\n");
}

TEST_F(Tarn05kTest, AnErrorIsOneCompilerStyleLineAndExitOne) {
  Write("defs.inc", "ONE EQU 1\r\nTWO EQU 2\r\n BOGUS 3\r\n");
  // $100 is 256, one more than an immediate byte can hold.
  Write("inmain.asm", " NOP\r\n NOP\r\n LDA #$100\r\n NOP\r\n");
  Write("ininclude.asm", " NOP\r\n INCLUDE \"defs.inc\"\r\n NOP\r\n");
  struct Case {
    std::string file;
    std::string line;
  };
  const Case cases[] = {
      {"inmain.asm", "inmain.asm:3: error  parameter too large.\n"},
      {"ininclude.asm", "defs.inc:3: error 11 Unrecognized operation.\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunTarn({"--assemble", c.file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.line);
    EXPECT_EQ(run.out, "");
  }
  // A failed run leaves no object file for make to take as up to date.
  EXPECT_FALSE(Exists("inmain.s19"));
}

TEST_F(Tarn05kTest, OutputsThatCannotBeWrittenAreReportedAndNotLeftBehind) {
  Write("blocked.asm", kSmall);
  struct Case {
    std::string blocked;  // made a folder, so the file cannot be created
    std::string err;
  };
  const Case cases[] = {
      {"blocked.s19", "blocked.asm:0: error 15 writing object file - check disk space.\n"},
      {"blocked.lst", "blocked.asm:0: error 14 writing .LST or .MAP file - check disk space.\n"},
      {"blocked.map", "blocked.asm:0: error 14 writing .LST or .MAP file - check disk space.\n"},
  };
  for (const Case& c : cases) {
    // Names are cleared first because create_directory fails where a regular file already has the
    // name.
    for (const char* name : {"blocked.s19", "blocked.lst", "blocked.map"}) fs::remove(Path(name));
    fs::create_directory(Path(c.blocked));
    const ProgramRun run = RunTarn({"--assemble", "blocked.asm"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.err);
    fs::remove(Path(c.blocked));
  }
  // A full disk, as a file size limit: the listing outgrows it first.
  std::string big;
  // The source is 400 lines of 51 bytes, 20400 in all, so a listing that repeats it passes the
  // limit of 8 blocks, whether the shell counts 512 or 1024 bytes to a block. The 400 NOPs need
  // far less room as an object.
  for (int i = 0; i < 400; ++i) big += " NOP ; filling the listing faster than the object\r\n";
  Write("full.asm", big);
  // Passing the limit raises SIGXFSZ, which by default kills the process; exit code 1 shows that
  // the program outlived it and reported the failed write itself.
  ASSERT_EQ(Shell("{ ulimit -f 8 && " KIT_BINARY_DIR "/bin/tarn05k --assemble full.asm 2>full.err; }"), 1);
  const std::string err = Read("full.err");
  // Searching backwards from position 0 can match just at the start, so this is a prefix test. The
  // line number after it is left open.
  EXPECT_EQ(err.rfind("full.asm:", 0), 0u) << err;
  EXPECT_NE(err.find(": error 14 writing .LST or .MAP file - check disk space.\n"), std::string::npos) << err;
  EXPECT_FALSE(Exists("full.lst")) << "a listing cut short is not left";
  // The object file may be there or not, but one that is there must be complete enough for
  // srec_info to accept.
  if (Exists("full.s19")) {
    EXPECT_EQ(Shell("srec_info full.s19"), 0);
  }
}

TEST_F(Tarn05kTest, FilesThatCannotBeReadAndCommandLineMistakes) {
  fs::create_directory(Path("folder.asm"));
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string errStart;
  };
  // Files that cannot be read give exit code 1, command-line mistakes 2. No x.asm is written, so
  // the --object=elf case also shows that a bad option is reported ahead of a missing source.
  const Case cases[] = {
      {{"--assemble", "missing.asm"}, 1, "tarn05k: missing.asm: No such file or directory\n"},
      {{"--assemble", "folder.asm"}, 1, "tarn05k: folder.asm: Is a directory\n"},
      {{"--assemble", "/dev/zero"}, 1, "tarn05k: /dev/zero: not a regular file\n"},  // never ends
      {{"--assemble", "x.asm", "--object=elf"}, 2, "tarn05k: --object takes s19, hex or off"},
      {{"--frobnicate"}, 2, "tarn05k: unknown option '--frobnicate'\nTry 'tarn05k --help'.\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunTarn(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
    // Just the start is compared, leaving the rest of a message free; substr shortens its count
    // when the output is shorter, so that fails the check without throwing.
    EXPECT_EQ(run.err.substr(0, c.errStart.size()), c.errStart);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(Exists("missing.s19"));
}

TEST_F(Tarn05kTest, HelpVersionAndUsage) {
  const ProgramRun help = RunTarn({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--assemble FILE", "--object=s19|hex|off", "--no-listing", "--no-map",
                             "--cycles", "--macros", "--includes", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const ProgramRun version = RunTarn({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "TARN05K 3.02\n");  // as the banner says
  // No arguments at all counts as asking for help, not as a mistake: same text, exit code 0.
  const ProgramRun bare = RunTarn({});
  EXPECT_EQ(bare.exitCode, 0);
  EXPECT_EQ(bare.out, help.out);
}

// Every example assembles, in both object formats, to files the srecord
// tools accept, with the reset vector pointing at the start of EPROM.
TEST_F(Tarn05kTest, TheExamplesAssemble) {
  // The examples are assembled as copies, so the outputs land in the scratch folder and not in the
  // source tree.
  for (const auto& entry : fs::directory_iterator(KIT_SOURCE_DIR "/examples")) {
    fs::copy_file(entry.path(), folder_ / entry.path().filename());
  }
  for (const char* name : {"port_toggle", "seven_segment", "key_toggle"}) {
    const std::string source = std::string(name) + ".asm";
    ProgramRun run = RunTarn({"--assemble", source, "--cycles"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The second run must leave the first run's .s19 in place, since the two formats are compared
    // below.
    run = RunTarn({"--assemble", source, "--object=hex", "--no-listing", "--no-map"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string s19 = std::string(name) + ".s19", hex = std::string(name) + ".hex";
    EXPECT_EQ(Shell("srec_info " + s19), 0) << name;
    // The -intel flag applies to the file named before it; the .s19 is read in the tool's default
    // Motorola format.
    EXPECT_EQ(Shell("srec_cmp " + s19 + " " + hex + " -intel"), 0) << name;
    // The four vectors at $03F8, the last one (reset) is $0200.
    const std::string object = Read(s19);
    // The search needs one record that starts at $03F8 and holds all four vectors: its count 0B is
    // 11, for 2 address bytes, 8 data bytes and a checksum. Past the 8 characters of "S10B03F8",
    // three vectors take 12 digits, so the fourth starts at offset 20.
    const std::size_t vectors = object.find("S10B03F8");
    ASSERT_NE(vectors, std::string::npos) << name;
    EXPECT_EQ(object.substr(vectors + 20, 4), "0200") << name;
  }
}

}  // namespace
}  // namespace tarn::testing
