// INCLUDE files: nesting, where errors are reported, the file table of the
// debug map, and files on disk that cannot be included.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/assembler/driver_fakes.h"

namespace tarn::testing {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(DriverInclude, LinesComeFromTheFileAndMapRecordsCarryItsNumber) {
  AsmRun run;
  run.includes.files["sub.inc"] = " CLC\n SEC\n";
  const auto& result = run.Assemble(" NOP\n INCLUDE 'sub.inc'\n TAX\n INCLUDE \"sub.inc\"\n");
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(run.Bytes(), (Bytes{0x9D, 0x98, 0x99, 0x97, 0x98, 0x99}));
  EXPECT_EQ(run.outputs.map.files, (std::vector<std::string>{"TEST.ASM", "sub.inc", "sub.inc"}));
}

TEST(DriverInclude, SecondInclusionGetsItsOwnFileNumber) {
  AsmRun run;
  run.includes.files["sub.inc"] = " CLC\n";
  ASSERT_EQ(run.Assemble(" NOP\n INCLUDE 'sub.inc'\n TAX\n INCLUDE 'sub.inc'\n").status, 0);
  EXPECT_EQ(run.outputs.map.records,
            (std::vector<MapRecord>{{0x200, 1, 1, ""}, {0x201, 2, 1, ""}, {0x202, 1, 3, ""}, {0x203, 3, 1, ""}}));
  EXPECT_EQ(run.includes.opened.size(), 4u);  // both passes open both
}

TEST(DriverInclude, ErrorIsReportedInTheIncludedFileWithItsOwnLineNumber) {
  AsmRun run;
  std::string text;
  for (int i = 1; i < 12; ++i) text += " NOP\n";
  text += " LDA #NOWHERE\n NOP\n";
  run.includes.files["lib/defs.inc"] = text;
  run.Assemble(" NOP\n NOP\n INCLUDE 'lib/defs.inc'\n");
  EXPECT_EQ(run.result.status, 1);
  EXPECT_FALSE(run.result.inMainSource);
  EXPECT_EQ(run.result.fileName, "lib/defs.inc");
  EXPECT_EQ(run.result.line, 12);
  EXPECT_EQ(run.result.message, "error  first parameter unknown.");
}

TEST(DriverInclude, ErrorOnTheLastLineOfAFileIsStillInThatFile) {
  AsmRun run;
  run.includes.files["a.inc"] = " NOP\nX NOP\nX NOP";
  run.Assemble(" INCLUDE 'a.inc'\n NOP\n");
  EXPECT_EQ(run.result.message, "error 12 Duplicate label.");
  EXPECT_EQ(run.result.fileName, "a.inc");
  EXPECT_EQ(run.result.line, 3);
  // After the file ended, errors are in the main source again.
  AsmRun back;
  back.includes.files["a.inc"] = " NOP\n";
  back.Assemble(" INCLUDE 'a.inc'\n BAD\n");
  EXPECT_TRUE(back.result.inMainSource);
  EXPECT_EQ(back.result.line, 2);
}

TEST(DriverInclude, NineLevelsWorkTheTenthFails) {
  for (int levels : {9, 10}) {
    AsmRun run;
    for (int i = 1; i <= levels; ++i) {
      run.includes.files["l" + std::to_string(i)] =
          i < levels ? " INCLUDE 'l" + std::to_string(i + 1) + "'\n NOP\n" : " NOP\n";
    }
    run.Assemble(" INCLUDE 'l1'\n");
    if (levels == 9) {
      EXPECT_EQ(run.result.status, 0) << run.result.message;
      EXPECT_EQ(run.Bytes(), Bytes(9, 0x9D));
    } else {
      EXPECT_EQ(run.result.message, "error 4 Include directives nested too deep.");
      EXPECT_EQ(run.result.fileName, "l9");
    }
  }
}

TEST(DriverInclude, FileIncludingItselfEndsWithAMessage) {
  AsmRun nested;
  nested.includes.files["self"] = " INCLUDE 'self'\n NOP\n";
  EXPECT_EQ(nested.Assemble(" INCLUDE 'self'\n").message, "error 4 Include directives nested too deep.");
  // As its last line the INCLUDE comes after the file was closed: the chain
  // does not nest but fills the file table.
  AsmRun chained;
  chained.includes.files["self"] = " INCLUDE 'self'\n";
  EXPECT_EQ(chained.Assemble(" INCLUDE 'self'\n").message, "Too many characters in parameter.");
}

TEST(DriverInclude, ThirtyThirdSourceFileIsRefused) {
  AsmRun run;
  run.includes.files["x"] = " NOP\n";
  std::string source;
  for (int i = 0; i < 31; ++i) source += " INCLUDE 'x'\n";
  EXPECT_EQ(run.Assemble(source).status, 0) << run.result.message;
  AsmRun over;
  over.includes.files["x"] = " NOP\n";
  over.Assemble(source + " INCLUDE 'x'\n");
  EXPECT_EQ(over.result.message, "Too many characters in parameter.");
  EXPECT_EQ(over.result.line, 32);
}

struct OpenCase {
  const char* name;
  const char* message;
};

class IncludeRefused : public ::testing::TestWithParam<OpenCase> {};

TEST_P(IncludeRefused, WithMessage) {
  AsmRun run;
  run.includes.folders.insert("folder");
  run.includes.unreadable.insert("secret");
  run.Assemble(std::string(" NOP\n INCLUDE '") + GetParam().name + "'\n");
  EXPECT_EQ(run.result.status, 1);
  EXPECT_TRUE(run.result.inMainSource);
  EXPECT_EQ(run.result.line, 2);
  EXPECT_EQ(run.result.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Files, IncludeRefused,
    ::testing::Values(OpenCase{"missing", "error 10 INCLUDE file not found."},
                      OpenCase{"folder", "error 10 INCLUDE file is a folder or device, not a file."},
                      OpenCase{"secret", "error 10 INCLUDE file cannot be read."},
                      OpenCase{"", "error 10 INCLUDE file not found."}));

TEST(DriverInclude, ProgressShowsTheFileNames) {
  AsmRun run;
  run.includes.files["a.inc"] = " NOP\n";
  ASSERT_EQ(run.Assemble(" INCLUDE 'a.inc'\n NOP\n").status, 0);
  ASSERT_GE(run.progress.fileNames.size(), 2u);
  EXPECT_EQ(run.progress.fileNames[0], "a.inc               ");
  EXPECT_EQ(run.progress.fileNames[1], "(editor)               ");
  EXPECT_EQ(run.progress.passes,
            (std::vector<std::string>{"         Pass 1 : reading", "         Pass 2 : assembling"}));
}

// Real files: names relative to the current directory, and the file kinds
// the disk opener refuses.
class DiskIncludes : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("asm_inc_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "sub");
    std::ofstream(dir_ / "sub" / "part.inc") << " NOP\r\n TAX\r\n\x1A";
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  AssemblyResult Assemble(const std::string& text, FakeOpener& outputs,
                          AssemblerOptions options = {}) {
    MemoryLineSource source(text);
    SilentProgress progress;
    return tarn::Assemble("prog.asm", options, source, outputs, progress);
  }
  std::filesystem::path dir_, previous_;
};

TEST_F(DiskIncludes, ReadsRelativeToTheCurrentDirectory) {
  FakeOpener outputs;
  AssemblerOptions options;
  options.includesShown = true;
  auto result = Assemble(" INCLUDE 'sub/part.inc'\n", outputs, options);
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(outputs.Bytes(), (Bytes{0x9D, 0x97}));
  // The Ctrl-Z after the last line is the end of the text, not an empty line.
  EXPECT_TRUE(outputs.listing.plain.empty());
}

TEST_F(DiskIncludes, FolderIsRefused) {
  FakeOpener outputs;
  EXPECT_EQ(Assemble(" INCLUDE 'sub'\n", outputs).message,
            "error 10 INCLUDE file is a folder or device, not a file.");
  EXPECT_EQ(Assemble(" INCLUDE 'nothing'\n", outputs).message, "error 10 INCLUDE file not found.");
}

TEST_F(DiskIncludes, UnreadableFileIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  ::chmod((dir_ / "sub" / "part.inc").c_str(), 0);
  FakeOpener outputs;
  EXPECT_EQ(Assemble(" INCLUDE 'sub/part.inc'\n", outputs).message, "error 10 INCLUDE file cannot be read.");
}

}  // namespace
}  // namespace tarn::testing
