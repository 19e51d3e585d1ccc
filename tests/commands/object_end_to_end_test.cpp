// Assembler output into the simulator: object files and maps that
// tarn05k --assemble writes, loaded and run by symbol in zev05k --batch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sys/wait.h>

#include "session.h"

namespace zev {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::SplitLines;
using testing::TempFolder;

// START stores 5 in RESULT, counts X down in LOOP and ends in DONE.
constexpr const char* kSource =
    "RESULT   EQU    $E0\r\n"
    "         ORG    $0200\r\n"
    "START    LDA    #$05\r\n"
    "         STA    RESULT\r\n"
    "         LDX    #$03\r\n"
    "LOOP     DECX\r\n"
    "         BNE    LOOP\r\n"
    "DONE     BRA    DONE\r\n"
    "         ORG    $03FE\r\n"
    "         DW     START\r\n"
    "         END\r\n";

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int RunIn(const TempFolder& folder, const std::string& command) {
  const int raw = std::system(("cd " + Quote(folder.path().string()) + " && " + command).c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string Program(const char* name) { return Quote(std::string(KIT_BINARY_DIR) + "/bin/" + name); }

bool Assemble(const TempFolder& folder, const std::string& file, const std::string& options = "") {
  return RunIn(folder, Program("tarn05k") + " --assemble " + file + " " + options + " 2>asm.err") == 0;
}

std::vector<std::string> Simulate(const TempFolder& folder, const std::string& arguments, const std::string& input) {
  folder.WriteFile("stdin.txt", input);
  RunIn(folder, "env -u ZEV05K_LPT1 " + Program("zev05k") + " --batch " + arguments + " <stdin.txt >stdout.txt 2>&1");
  return SplitLines(folder.ReadFile("stdout.txt"));
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.WriteFile("prog.asm", kSource);
    ASSERT_TRUE(Assemble(folder_, "prog.asm")) << folder_.ReadFile("asm.err");
  }
  TempFolder folder_;
};

TEST_F(EndToEnd, AssembledS19RunsToALabelByName) {
  // As the workbench starts it: "S19" in upper case for a file written as prog.s19.
  const auto out = Simulate(folder_, "'*' prog.S19", "LISTOFF\nGOTIL DONE\nREG\nMM RESULT\nQ\nWHEREIS LOOP\n");
  EXPECT_THAT(out, Contains("MAP file also loaded"));
  EXPECT_THAT(out, Contains(StartsWith("PC=0209 A=05 X=00 ")));
  EXPECT_THAT(out, Contains(StartsWith("00E0 = 05")));
  EXPECT_THAT(out, Contains("0206 = LOOP            "));
}

TEST_F(EndToEnd, IntelHexLoadsTheSameProgram) {
  ASSERT_TRUE(Assemble(folder_, "prog.asm", "--object=hex")) << folder_.ReadFile("asm.err");
  const auto out = Simulate(folder_, "", "LISTOFF\nLOADH prog\nRESET\nGOTIL DONE\nREG\n");
  EXPECT_THAT(out, Contains("MAP file also loaded"));
  EXPECT_THAT(out, Contains(StartsWith("PC=0209 A=05 X=00 ")));
}

TEST_F(EndToEnd, UploadThenLoadGivesTheSameMemory) {
  testing::Session first;
  ASSERT_TRUE(first.Start({(folder_.path() / "prog.s19").string()}));
  first.Execute("UPLOAD " + (folder_.path() / "copy.s19").string() + "\n");
  testing::Session second;
  ASSERT_TRUE(second.Start({(folder_.path() / "copy.s19").string()}));
  EXPECT_EQ(first.machine.memory.cells, second.machine.memory.cells);
  // The copy is a well-formed S-record file for other tools too.
  if (RunIn(folder_, "command -v srec_info >/dev/null") == 0) {
    EXPECT_EQ(RunIn(folder_, "srec_info copy.s19 >/dev/null 2>&1"), 0);
  }
}

// Headless there is no source window: INFO tells the PC's source line.
TEST_F(EndToEnd, InfoTellsThePcSourceLineHeadless) {
  const auto out = Simulate(folder_, "'*' prog", "LISTOFF\nGOTIL LOOP\nINFO\nCLEARMAP\nINFO\n");
  const auto info = std::find(out.begin(), out.end(), "Filename    : prog.asm");
  ASSERT_NE(info, out.end());
  ASSERT_GE(out.end() - info, 4);
  EXPECT_EQ(info[1], "Line number : 6T");
  EXPECT_EQ(info[2], "Address     : 0206H");
  EXPECT_THAT(info[3], StartsWith("Disassembly : LOOP "));
  EXPECT_THAT(info[3], HasSubstr("DECX"));
  EXPECT_EQ(std::count(out.begin(), out.end(), "Filename    : prog.asm"), 1);  // no map, no lines
}

TEST(EndToEndExamples, EveryExampleLoadsWithItsMapAndRunsToALabel) {
  TempFolder folder;
  const std::filesystem::path examples = std::filesystem::path(KIT_SOURCE_DIR) / "examples";
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    std::filesystem::copy(entry.path(), folder.path() / entry.path().filename());
  }
  // A label each program reaches after its set-up.
  const std::map<std::string, std::string> labels{
      {"port_toggle", "MAIN"}, {"key_toggle", "WAITKEY"}, {"seven_segment", "NEXT"}};
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    if (entry.path().extension() != ".asm") continue;
    const std::string name = entry.path().stem().string();
    ASSERT_TRUE(Assemble(folder, name + ".asm")) << name << ": " << folder.ReadFile("asm.err");
    ASSERT_TRUE(labels.count(name)) << "a new example: give it a label here";
    const std::string label = labels.at(name);
    const auto out = Simulate(folder, name, "LISTOFF\nGOTIL " + label + "\nREG\nWHEREIS " + label + "\n");
    // The set-up writes DDRA: the disassembly names the register, not a
    // constant of the program that happens to have its value.
    const auto code = Simulate(folder, name, "LISTOFF\nDASM 200 230\n");
    EXPECT_THAT(code, Contains(::testing::AnyOf(HasSubstr("STA DDRA "), HasSubstr(",DDRA ")))) << name;
    EXPECT_THAT(out, Contains("MAP file also loaded")) << name;
    ASSERT_GE(out.size(), 2u) << name;
    const std::string& whereIs = out.back();
    ASSERT_THAT(whereIs, HasSubstr(" = " + label)) << name;
    EXPECT_THAT(out[out.size() - 2], StartsWith("PC=" + whereIs.substr(0, 4) + " ")) << name;
  }
}

}  // namespace
}  // namespace zev
