/*
 * Checks the path of a typed line: ReadCommandLine picks its source, PrepareCommand looks up the
 * word and reads the first argument, and a Dispatcher calls the handler bound to the code. Some
 * tests call these stages directly, while others type whole lines at a session and compare its
 * output. The stages share the session's context, which carries the script, the pending resume
 * requests and the flag that ends the loop.
 */
#include "commands/command_loop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/command_table.h"
#include "session.h"

namespace zev {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Session;

constexpr const char* kNoSuchCommand = "No such command.";

TEST(CommandTableTest, AliasesShareTheirCode) {
  const std::vector<std::vector<std::string_view>> groups = {
      {"G", "GO", "RUN"}, {"MEM", "MM"}, {"ST", "STEP", "T"}, {"CY", "CYCLES"},
      {"QUIT", "EXIT"}, {"TRACEFULL", "FULLTRACE"}, {"A", "ACC"}, {"X", "XREG"},
      {"IRQ", "INT"}, {"FILL", "BF", "BLOCKFILL"}, {"PRTA", "PORTA"}, {"PRTB", "PORTB"},
      {"MD", "SHOW"}, {"PRTC", "PORTC"}, {"PRTD", "PORTD"}};
  for (const auto& group : groups)
    for (std::string_view name : group)
      EXPECT_EQ(LookupCommand(name), LookupCommand(group.front())) << name;
}

TEST(CommandTableTest, NamesAreUniqueAndMatchOnlyWhole) {
  const auto table = CommandTable();
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = i + 1; j < table.size(); ++j)
      EXPECT_NE(table[i].name, table[j].name);
  // GOT and GOTI lie between GO and GOTIL, so neither a word that starts with a command nor an
  // unfinished command may match.
  for (std::string_view word : {"GOT", "GOTI", "QUI", "M", "", "REGS"})
    EXPECT_EQ(LookupCommand(word), kNoCommand) << word;
}

class CommandLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.Start());
    session.Execute("LISTOFF\n");
  }
  Session session;
};

TEST_F(CommandLoopTest, UnknownWordsAndEmptyLinesAnswerNoSuchCommand) {
  // A line of only blanks and commas holds no word at all and is answered like an empty one.
  for (const char* line : {"GOT", "", "   ,  ", "REGISTER", "TCR 5", "CNTH", "SAVE", "PROG 1"})
    EXPECT_THAT(session.Execute(std::string(line) + "\n"), ElementsAre(kNoSuchCommand)) << line;
}

TEST_F(CommandLoopTest, ValueCommandsWithoutAValueAreIgnoredSilently) {
  // A known starting value makes it visible if PC or PC NOWHERE stored something.
  session.machine.PC = 0x200;
  // An operand that cannot be read as a value, such as NOWHERE or ZZ, is treated like a missing
  // one.
  for (const char* line : {"PC", "PC NOWHERE", "PROG", "TCR", "EVAL", "A $10", "FILL", "MD ZZ"})
    EXPECT_THAT(session.Execute(std::string(line) + "\n"), IsEmpty()) << line;
  EXPECT_EQ(session.machine.PC, 0x200);
}

// Names kept without a command: with a value each answers message 16; alone,
// those whose code takes a value (50..120) say nothing and the others answer.
TEST_F(CommandLoopTest, NamesWithoutACommandAnswerByTheirCode) {
  const std::vector<std::string> noValue{kNoSuchCommand};
  const std::vector<std::string> silent;
  const std::pair<const char*, bool> cases[] = {
      {"SAVE", false},   {"RESTORE", false}, {"HC05J1", false}, {"HC05J2", false}, {"TCMP", true},
      {"TCAP", true},    {"PRTC", true},     {"PORTC", true},   {"PRTD", true},    {"PORTD", true},
      {"DDRC", true},    {"DDRD", true},     {"INPUTC", true},  {"INPUTD", true},  {"PROG", true},
      {"TCR", true},     {"TSR", true},      {"ICH", true},     {"ICL", true},     {"OCH", true},
      {"OCL", true},     {"CNTH", false},    {"CNTL", false},   {"ACH", false},    {"ACL", false},
      {"COPON", false},  {"COPOFF", false},  {"INTEDGE", false}, {"INTLEVEL", false},
  };
  for (const auto& [name, takesValue] : cases) {
    EXPECT_EQ(session.Execute(std::string(name) + " 1\n"), noValue) << name;
    EXPECT_EQ(session.Execute(std::string(name) + "\n"), takesValue ? silent : noValue) << name;
  }
}

TEST_F(CommandLoopTest, CommandWordsAreNotCaseSensitive) {
  EXPECT_THAT(session.Execute("eval 10\nEvAl 10\n"),
              ElementsAre("0010H 16T 000020O 0000000000010000Q",
                          "0010H 16T 000020O 0000000000010000Q"));
}

TEST_F(CommandLoopTest, CommandOfAFamilyNotBuiltSaysSo) {
  // With no families bound there is no handler to call, so each dispatch falls back to the
  // message.
  Dispatcher bare({});
  CommandArgs args = PrepareCommand(session.context, "COLORS");
  bare.Dispatch(session.context, args);
  // The message uses one name for all aliases of a code, so GO is reported as G.
  args = PrepareCommand(session.context, "GO 200");
  bare.Dispatch(session.context, args);
  EXPECT_THAT(testing::SplitLines(session.out.str()),
              ElementsAre("COLORS is not available in this build.",
                          "G is not available in this build."));
}

void SayFirst(SimContext& c, const CommandArgs&) { c.sink.WriteLine("first"); }
void SaySecond(SimContext& c, const CommandArgs&) { c.sink.WriteLine("second"); }

TEST_F(CommandLoopTest, EarlierFamilyWinsACodeBoundTwice) {
  static constexpr CommandBinding kFirst[] = {{CommandCode::kHelp, SayFirst}};
  // kReg is bound only here, which shows that the second family is still searched when the first
  // has no entry for a code.
  static constexpr CommandBinding kSecond[] = {{CommandCode::kHelp, SaySecond}, {CommandCode::kReg, SaySecond}};
  const Dispatcher dispatcher({kFirst, kSecond});
  dispatcher.Dispatch(session.context, PrepareCommand(session.context, "HELP"));
  dispatcher.Dispatch(session.context, PrepareCommand(session.context, "REG"));
  EXPECT_THAT(testing::SplitLines(session.out.str()), ElementsAre("first", "second"));
}

TEST_F(CommandLoopTest, QuitEndsTheLoopAndLeavesLaterLinesUnread) {
  // The lower-case exit works like EXIT and the loop stops there, so EVAL 2 prints nothing.
  EXPECT_THAT(session.Run("EVAL 1\nexit\nEVAL 2\n"),
              ElementsAre("0001H 1T 000001O 0000000000000001Q"));
  EXPECT_TRUE(session.context.state.quitRequested);
}

TEST_F(CommandLoopTest, FirstArgumentIsReadBeforeDispatch) {
  const CommandArgs args = PrepareCommand(session.context, "mm 1fh, 2");
  EXPECT_EQ(args.code, CommandCode::kModifyMemory);
  EXPECT_FALSE(args.notAValue);
  // The h suffix marks a hex number: 1F is 31.
  EXPECT_EQ(args.value, 31);
  // The command word counts as a token, and a comma followed by a blank separates only once,
  // giving mm, 1fh and 2.
  EXPECT_EQ(args.tokens.count, 3);
}

TEST_F(CommandLoopTest, LinesComeFromResumeThenScriptThenKeyboard) {
  struct TwoLineScript : ScriptReader {
    int left = 2;
    bool NextScriptLine(SimContext&, std::string& line) override {
      if (left == 0) return false;
      // The 13-character start and 90 X make 103 characters; ReadCommandLine cuts the line to 80,
      // which leaves 67 X.
      line = "SCRIPT LINE " + std::to_string(left--) + std::string(90, 'X');
      return true;
    }
  } script;
  session.context.script = &script;
  // Both requests are set at once to pin their order, GO before GOTIL. Each has to be used up when
  // its line is handed out, or the loop below would receive the same line forever.
  session.context.state.pendingResume.go = true;
  session.context.state.pendingResume.gotil = true;
  session.context.state.pendingResume.gotilTarget = 0x2A0;
  // clear() drops an end-of-input state that earlier reads may have left, which str() alone does
  // not reset.
  session.in.clear();
  session.in.str("EVAL 1\n");
  std::vector<std::string> lines;
  for (std::string line; ReadCommandLine(session.context, line);) lines.push_back(line);
  EXPECT_THAT(lines, ElementsAre("GO", "GOTIL 02A0", ("SCRIPT LINE 2" + std::string(67, 'X')),
                                 ("SCRIPT LINE 1" + std::string(67, 'X')), "EVAL 1"));
  // When resume, script and keyboard have all run out, the reader itself asks for quit.
  EXPECT_TRUE(session.context.state.quitRequested);
}

}  // namespace
}  // namespace zev
