#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/object_services.h"
#include "object_fixtures.h"
#include "session.h"

namespace zev {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Follows PA0 on PB0: WAITHI BRCLR 0,PORTA,WAITHI / BSET 0,PORTB /
// WAITLO BRSET 0,PORTA,WAITLO / BCLR 0,PORTB / BRA WAITHI. Every
// instruction but the BRA takes 5 cycles.
std::string PollingProgram() {
  return testing::SRecord(0x200, {0x01, 0x00, 0xFD, 0x10, 0x01, 0x00, 0x00, 0xFD, 0x11, 0x01, 0x20, 0xF4}) +
         testing::SRecord(0x3FE, {0x02, 0x00});
}

class Scripts : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> arguments = {}) {
    ASSERT_TRUE(session_.Start(std::move(arguments)));
    session_.Execute("LISTOFF\n");
  }
  std::string Path(const std::string& name) const { return (session_.folder.path() / name).string(); }
  void Write(const std::string& name, const std::string& text) { session_.folder.WriteFile(name, text); }
  std::vector<std::string> Run(const std::string& lines) { return session_.Execute(lines); }
  ScriptFile& Script() { return Services(session_.context).script; }

  testing::Session session_;
};

TEST_F(Scripts, WaitsDriveAPortPollingProgramAndTheCaptureShowsTheWrites) {
  Write("poll.s19", PollingProgram());
  Write("stim.scr", "INPUTA 1\nWAIT 20T ; the first wait, started by the operator's GO\nINPUTA 0\nWAIT 20T\nINPUTA 1\n");
  Start({Path("poll")});
  ASSERT_EQ(session_.machine.PC, 0x200);
  const auto out = Run("CAPTURE " + Path("cap.txt") + "\nSCRIPT " + Path("stim") + "\nGO\nCAPTUREOFF\n");

  // Twice stopped by the wait (after 20 cycles, then 18 more: 5 5 3 5 5),
  // the second run resumed by the script itself.
  EXPECT_EQ(session_.machine.CycleCounter, 20u + 23u);
  EXPECT_THAT(out, Contains("WAIT 20T ; the first wait, started by the operator's GO"));
  EXPECT_THAT(out, Contains("End of script file reached "));
  EXPECT_EQ(session_.machine.INPUTA, 1);
  EXPECT_FALSE(Script().Active());

  const auto capture = testing::SplitLines(session_.folder.ReadFile("cap.txt"));
  EXPECT_THAT(capture, ElementsAre("", "cycle#       A            B       ", "  Hex    Hex:Binary   Hex:Binary  ", "",
                                   " 0005    00:00000000  01:00000001", " 0019    00:00000000  00:00000000"));
}

TEST_F(Scripts, WaitCountsCyclesDownToZeroOrBelow) {
  // Ten cycles of 5-cycle instructions stop after the second; of 3-cycle
  // instructions (BRA to itself) after the fourth.
  struct Case {
    std::vector<uint8_t> code;
    uint32_t cycles;
  };
  for (const Case& c : {Case{{0x01, 0x00, 0xFD}, 10}, Case{{0x20, 0xFE}, 12}}) {
    testing::Session session;
    session.folder.WriteFile("p.s19", testing::SRecord(0x200, c.code) + testing::SRecord(0x3FE, {2, 0}));
    session.folder.WriteFile("w.scr", "WAIT 10T\nREG\n");
    ASSERT_TRUE(session.Start({(session.folder.path() / "p").string()}));
    session.Execute("LISTOFF\nSCRIPT " + (session.folder.path() / "w").string() + "\nGO\n");
    EXPECT_EQ(session.machine.CycleCounter, c.cycles);
  }
}

TEST_F(Scripts, GotilIsResumedWithItsTarget) {
  Write("poll.s19", PollingProgram());
  Write("stim.scr", "WAIT 12T\nWAIT 8T\nINPUTA 1\n");
  Start({Path("poll")});
  // GOTIL to the BSET, which needs PA0 high: the first wait stops it after
  // three 5-cycle polls, the second WAIT resumes the GOTIL for two more;
  // once the script has raised PA0, the operator's GOTIL reaches the target.
  Run("SCRIPT " + Path("stim") + "\nGOTIL 203\n");
  EXPECT_EQ(session_.machine.PC, 0x200);
  EXPECT_EQ(session_.machine.CycleCounter, 15u + 10u);
  Run("GOTIL 203\n");
  EXPECT_EQ(session_.machine.PC, 0x203);
  EXPECT_EQ(session_.machine.CycleCounter, 30u);
}

TEST_F(Scripts, WaitOutsideAScriptAndTooLarge) {
  Start();
  Write("last.scr", "WAIT 100\n");
  Write("big.scr", "WAIT 8000\nREG\n;only a comment\n");
  EXPECT_THAT(Run("WAIT 10\nSCRIPT " + Path("last") + "\n"),
              ElementsAre("Script file cannot end with WAIT command.", "WAIT 100", "End of script file reached ",
                          "Script file cannot end with WAIT command."));
  EXPECT_THAT(Run("SCRIPT " + Path("big") + "\n"),
              ElementsAre("WAIT 8000", "Wait value too large", "REG", StartsWith("PC=XXXX"), ";only a comment",
                          "End of script file reached ", "No such command."));
}

TEST_F(Scripts, MissingScriptKeepsTheOneRunning) {
  Start();
  Write("a.scr", "SCRIPT " + Path("none") + "\nEVAL 1\n");
  EXPECT_THAT(Run("SCRIPT " + Path("a") + "\n"),
              ElementsAre("SCRIPT " + Path("none"), "Script file " + Path("none.scr") + " not found.", "EVAL 1",
                          "End of script file reached ", HasSubstr("0001H")));
  EXPECT_THAT(Run("SCRIPT\n" + Path("missing") + "\n"),
              ElementsAre(" Name of script file : ", "Script file " + Path("missing.scr") + " not found."));
}

TEST_F(Scripts, ScriptLineReplacesTheScript) {
  Start();
  Write("a.scr", "SCRIPT " + Path("b") + "\nEVAL 1\n");
  Write("b.scr", "EVAL 2\n");
  const auto out = Run("SCRIPT " + Path("a") + "\n");
  EXPECT_THAT(out, ElementsAre("SCRIPT " + Path("b"), "EVAL 2", "End of script file reached ", HasSubstr("0002H")));
}

TEST_F(Scripts, ScriptsCallingEachOtherEndlesslyAreStopped) {
  Start();
  Write("self.scr", "SCRIPT " + Path("self") + "\n");
  Write("ping.scr", "EVAL 1\nSCRIPT " + Path("pong") + "\n");
  Write("pong.scr", "SCRIPT " + Path("ping") + "\n");
  for (const char* name : {"self", "ping"}) {
    const auto out = Run(std::string("SCRIPT ") + Path(name) + "\nEVAL 5\n");
    EXPECT_THAT(out, Contains(std::string(kScriptLoop))) << name;
    EXPECT_THAT(out.back(), HasSubstr("0005H")) << name;  // the keyboard has control again
    EXPECT_FALSE(Script().Active());
  }
}

TEST_F(Scripts, StartupScriptRuns) {
  Write("startup.05k", "SYMBOL HERE 250\nLISTOFF\n");
  ASSERT_TRUE(session_.Start({}));
  EXPECT_THAT(session_.Execute("WHEREIS HERE\n"),
              ElementsAre("SYMBOL HERE 250", "LISTOFF", "End of script file reached ", "0250 = HERE            "));
}

TEST_F(Scripts, CtrlZEndsTheScriptAsTheEditorSavesIt) {
  Start();
  // As the workbench editor saves it: CR LF lines and a Ctrl-Z after the last.
  Write("saved.scr", "SYMBOL HERE 250\r\nLISTOFF\r\n\x1A");
  EXPECT_THAT(Run("SCRIPT " + Path("saved") + "\nWHEREIS HERE\n"),
              ElementsAre("SYMBOL HERE 250", "LISTOFF", "End of script file reached ", "0250 = HERE            "));
  // An empty script, or one holding only its Ctrl-Z, is one empty line.
  for (const std::string text : {"", "\x1A"}) {
    Write("empty.scr", text);
    EXPECT_THAT(Run("SCRIPT " + Path("empty") + "\n"), ElementsAre("", "End of script file reached ", "No such command."));
  }
  // Whatever follows the Ctrl-Z is not part of the script.
  Write("tail.scr", "SYMBOL TAIL 260\x1A\r\nSYMBOL JUNK 270\r\n");
  EXPECT_THAT(Run("SCRIPT " + Path("tail") + "\nWHEREIS 270\n"),
              ElementsAre("SYMBOL TAIL 260", "End of script file reached ", "0270 = 0270"));
}

TEST_F(Scripts, BinaryScriptEndsWithoutHarm) {
  Start();
  std::string binary;
  for (int i = 0; i < 3000; ++i) binary.push_back(static_cast<char>((i * 131) % 256));
  Write("bin.scr", binary);
  const auto out = Run("SCRIPT " + Path("bin") + "\nEVAL 7\n");
  EXPECT_THAT(out.back(), HasSubstr("0007H"));
}

}  // namespace
}  // namespace zev

namespace zev {
namespace {

// A script held in memory runs as the same file would: echoed lines up to
// the Ctrl-Z, then the end of the script.
TEST_F(Scripts, AScriptFromMemoryRunsLikeItsFile) {
  Start();
  ASSERT_TRUE(Script().Open(std::make_unique<std::istringstream>("A 12 ; load A\r\nX 34\r\n\x1a" "A 99\r\n")));
  const auto out = Run("");
  EXPECT_THAT(out, ElementsAre("A 12 ; load A", "X 34", "End of script file reached "));
  EXPECT_EQ(session_.machine.A, 0x12);
  EXPECT_EQ(session_.machine.X, 0x34);
  EXPECT_FALSE(Script().Active());
  EXPECT_FALSE(Script().Open(std::unique_ptr<std::istream>()));
}

}  // namespace
}  // namespace zev
