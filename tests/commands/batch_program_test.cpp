// zev05k --batch as a program: arguments, standard input and output, files
// in the current folder, exit status.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

#include "session.h"

namespace zev {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::SplitLines;
using testing::TempFolder;

struct ProgramRun {
  int status = -1;
  std::vector<std::string> out;
  std::string err;
};

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs zev05k in `folder` with `input` on standard input; `environment` is
// put before the command ("ZEV05K_LPT1=none").
ProgramRun RunZev(const TempFolder& folder, const std::string& arguments, const std::string& input,
                  const std::string& environment = "", const std::string& wrapper = "") {
  folder.WriteFile("stdin.txt", input);
  const std::string program = std::string(KIT_BINARY_DIR) + "/bin/zev05k";
  const std::string command = "cd " + Quote(folder.path().string()) +
                              " && env -u ZEV05K_LPT1 -u ZEV05K_LPT2 -u ZEV05K_LPT3 " + environment +
                              " " + wrapper + " " + Quote(program) + " " + arguments +
                              " <stdin.txt >stdout.txt 2>stderr.txt";
  ProgramRun run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.out = SplitLines(folder.ReadFile("stdout.txt"));
  run.err = folder.ReadFile("stderr.txt");
  return run;
}

// Port 1 is unconnected without a setting: the pod detection at start-up
// and the reset after it find no pod.
constexpr const char* kNoPod = "POD not responding! - check port, power and connections.";

TEST(BatchProgramTest, EndOfInputActsAsQuit) {
  TempFolder folder;
  const ProgramRun run = RunZev(folder, "--batch", "LISTOFF\nEVAL 10 + 20\nMOR 3\n");
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(run.out.size(), 4u);
  EXPECT_EQ(run.out[0], kNoPod);
  EXPECT_EQ(run.out[1], kNoPod);
  EXPECT_THAT(run.out[2], StartsWith("PC=XXXX A=XX X=XX SP=FF "));
  EXPECT_EQ(run.out[3], "0030H 48T 000060O 0000000000110000Q");
  std::string expected(65, '\0');
  expected[0] = 3;
  EXPECT_EQ(folder.ReadFile("eprom.per"), expected);
}

TEST(BatchProgramTest, QuitStopsReadingAndExitsCleanly) {
  TempFolder folder;
  const ProgramRun run = RunZev(folder, "--batch '*' bw", "LISTOFF\ngot\nQUIT\nEVAL 1\n");
  EXPECT_EQ(run.status, 1);  // the unknown command
  EXPECT_THAT(run.out, ElementsAre(kNoPod, kNoPod, StartsWith("PC=XXXX"), "No such command."));
  EXPECT_EQ(run.err, "");
}

// The exit status tells a CI job whether the session went as planned; the
// output is the same either way.
TEST(BatchProgramTest, ExitStatusTellsWhetherAnythingFailed) {
  const struct {
    const char* what;
    std::string arguments;
    std::string input;
    int status;
  } cases[] = {
      {"clean run", "--batch", "LISTOFF\nEVAL 1\nREG\n", 0},
      {"breakpoint and key stops are planned", "--batch",
       "MM 3FE 2 0\nMM 200 9D 9D 20 FC\nRESET\nBR 201\nGO\n", 0},
      {"unknown command", "--batch", "NOSUCH\n", 1},
      {"missing object file", "--batch", "LOAD nothere\n", 1},
      {"missing script", "--batch", "SCRIPT nothere\n", 1},
      {"value out of range", "--batch", "SP 12\n", 1},
      {"fault stops the program", "--batch", "MM 3FE 2 0\nMM 200 F6\nRESET\nGO\n", 1},
      {"upload that cannot be written", "--batch", "UPLOAD nofolder/x.s19\n", 1},
      {"usage error", "--batch --vcd", "", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    EXPECT_EQ(RunZev(folder, c.arguments, c.input).status, c.status);
  }
}

// MD shows memory headless as the MEMORY window's rows.
TEST(BatchProgramTest, MdPrintsTheMemoryWindowRows) {
  TempFolder folder;
  const ProgramRun run = RunZev(folder, "--batch", "LISTOFF\nMM E0 41 42 0\nMD E5\n", "ZEV05K_LPT1=sim-pod");
  ASSERT_EQ(run.out.size(), 5u);
  EXPECT_EQ(run.out[1], "00E0  41 42 00 XX XX XX XX XX XX XX XX XX XX XX XX XX  AB..............");
  EXPECT_EQ(run.out[4], "0110  UU UU UU UU UU UU UU UU UU UU UU UU UU UU UU UU  ................");
}

TEST(BatchProgramTest, CtrlCStopsAFreeRunAndTheInputGoesOn) {
  TempFolder folder;
  folder.WriteFile("stdin.txt", "MM 3FE 2 0\nMM 200 20 FE\nRESET\nLISTOFF\nG\nEVAL 1\n");
  const std::string program = std::string(KIT_BINARY_DIR) + "/bin/zev05k";
  // Interrupts until the program ends, once it catches them (a loaded
  // machine can take longer than the first interrupt to start it): one that
  // comes before the run has started is forgotten at the next input line.
  const std::string command = "cd " + Quote(folder.path().string()) + " && (" + Quote(program) +
                              " --batch <stdin.txt >stdout.txt 2>&1 & pid=$!; "
                              "for i in $(seq 400); do m=$(awk '/^SigCgt/{print $2}' /proc/$pid/status 2>/dev/null); "
                              "[ -n \"$m\" ] && [ $((0x$m & 2)) -ne 0 ] && break; sleep 0.05; done; "
                              "for i in $(seq 100); do sleep 0.1; kill -INT $pid 2>/dev/null || break; "
                              "done; wait $pid)";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  const auto out = SplitLines(folder.ReadFile("stdout.txt"));
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[out.size() - 3], "Operator interrupt.");
  EXPECT_THAT(out[out.size() - 2], StartsWith("PC=0200 "));
  EXPECT_EQ(out.back(), "0001H 1T 000001O 0000000000000001Q");
}

TEST(BatchProgramTest, CaptureOntoAFifoIsRefusedAndTheProgramGoesOn) {
  TempFolder folder;
  ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0600), 0);
  // timeout: a program that blocked on the FIFO would be killed, not waited for.
  const ProgramRun run = RunZev(folder, "--batch", "LISTOFF\nCAPTURE fifo\nR\nEVAL 1\n", "", "timeout 20");
  EXPECT_EQ(run.status, 1);  // the refused capture; not 124 from timeout
  EXPECT_THAT(run.out, ::testing::Contains("Cannot open capture file fifo"));
  EXPECT_EQ(run.out.back(), "0001H 1T 000001O 0000000000000001Q");
}

TEST(BatchProgramTest, ASecondCtrlCEndsAProgramThatDidNotTakeTheFirst) {
  TempFolder folder;
  const std::string program = std::string(KIT_BINARY_DIR) + "/bin/zev05k";
  // Standard input that never ends and never sends a line: nothing takes
  // the first interrupt, the second ends the program as SIGINT does.
  ASSERT_EQ(::mkfifo((folder.path() / "in").c_str(), 0600), 0);
  const std::string command = "cd " + Quote(folder.path().string()) + " && (" + Quote(program) +
                              " --batch <>in >stdout.txt 2>&1 & pid=$!; sleep 0.5; kill -INT $pid; sleep 0.2; "
                              "kill -INT $pid; for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; "
                              "sleep 0.1; done; kill -0 $pid 2>/dev/null && { kill -KILL $pid; echo hung; }; "
                              "exit 0) > result.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(folder.ReadFile("result.txt"), "");
}

TEST(BatchProgramTest, ObjectFileLoadsBeforeTheStartupScriptRuns) {
  TempFolder folder;
  // LDA #$FF, BRA * at $200; reset vector $0200.
  folder.WriteFile("prog.s19", "S00600004844521B\nS1070200A6FF20FE33\nS10503FE0200F7\nS9030000FC\n");
  folder.WriteFile("startup.05k", "LISTOFF\nEVAL 5 ; five\n");
  const ProgramRun run = RunZev(folder, "--batch '*' prog", "REG\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, ElementsAre(kNoPod, kNoPod, StartsWith("PC=XXXX"), "Loading - loaded.", StartsWith("PC=XXXX"),
                                   "No MAP file loaded", kNoPod, StartsWith("PC=0200 A=XX"), "LISTOFF",
                                   // The end is told as the last line is read.
                                   "EVAL 5 ; five", "End of script file reached ",
                                   "0005H 5T 000005O 0000000000000101Q",
                                   StartsWith("PC=0200 A=XX X=XX SP=FF CCR=01000 IRQ=1 A6FF")));
}

TEST(BatchProgramTest, PortArgumentsAreChecked) {
  struct Case {
    const char* arguments;
    const char* environment;
    int status;
    const char* first;
  };
  const Case cases[] = {
      {"--batch 2", "", 1, "Port 2 does not exist."},
      {"--batch 3", "ZEV05K_LPT3=none", 1, "Port 3 does not exist."},
      {"--batch", "ZEV05K_LPT1=none", 1, "Port 1 does not exist."},
      {"--batch 2", "ZEV05K_LPT2=sim-pod", 0, "PC=XXXX"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const ProgramRun run = RunZev(folder, c.arguments, "", c.environment);
    EXPECT_EQ(run.status, c.status) << c.arguments << " " << c.environment;
    ASSERT_FALSE(run.out.empty()) << c.arguments;
    EXPECT_THAT(run.out[0], StartsWith(c.first)) << c.arguments << " " << c.environment;
    // A refused start writes nothing.
    if (c.status != 0) {
      EXPECT_FALSE(folder.Exists("eprom.per"));
    }
  }
}

TEST(BatchProgramTest, HelpOptionDescribesTheHeadlessMode) {
  TempFolder folder;
  const ProgramRun help = RunZev(folder, "--help", "");
  EXPECT_EQ(help.status, 0);
  EXPECT_THAT(help.out, ::testing::Contains(HasSubstr("--batch")));
  // The debugger screen, what most users start, has its usage line too.
  EXPECT_THAT(help.out, ::testing::Contains("usage: zev05k [BW] [*] [1|2|3] [OBJECTFILE]"));
}

TEST(BatchProgramTest, HelpListsTopicsAndShowsOne) {
  TempFolder folder;
  // A software pod that answers keeps the pod's messages out of the way.
  const ProgramRun run =
      RunZev(folder, "--batch", "LISTOFF\nHELP\nHELP mor register\nHELP 99\n", "ZEV05K_LPT1=sim-pod");
  ASSERT_GE(run.out.size(), 16u);
  EXPECT_EQ(run.out[1], "Help topics:");
  EXPECT_EQ(run.out[2], "   1 COMMANDS");
  EXPECT_EQ(run.out[13], "  12 INPUTS and OUTPUTS");
  EXPECT_THAT(run.out, ::testing::Contains("MOR REGISTER"));
  EXPECT_EQ(run.out.back(), "No help topic 99. HELP lists the topics.");
}

}  // namespace
}  // namespace zev
