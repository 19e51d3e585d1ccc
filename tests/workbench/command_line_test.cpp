/*
 * Checks how a list of arguments becomes a command kind with a file and assembler options, or a
 * refusal with its reason. Accepted and refused command lines are kept in tables, and each row is
 * parsed on its own, so no row affects the next. The options are folded into a short text, which
 * lets a whole set be compared at once. None of the named files is created, so a name has to be
 * accepted on its text alone.
 */
#include "workbench/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarn {
namespace {

// The options as one text, so a table row can state them compactly:
// listing, object, map, kind, cycles, macros, includes.
std::string Flags(const AssemblerOptions& o) {
  // Three switches, the kind letter, then three more switches. For example, "--no-listing
  // --no-map" clears the first and third and gives "010s000".
  std::string text;
  for (bool flag : {o.listing, o.object, o.map}) text += flag ? '1' : '0';
  text += o.objectKind;
  for (bool flag : {o.cycles, o.macrosShown, o.includesShown}) text += flag ? '1' : '0';
  return text;
}

TEST(CommandLineTest, AssembleWithTheWorkbenchDefaultsAndEachOption) {
  struct Case {
    std::vector<std::string> args;
    std::string file;
    std::string flags;
  };
  // The rows also fix the order rules: options may stand before --assemble, and the last --object
  // wins, so hex followed by s19 gives 's'. With --object=off only the second digit drops; the
  // kind letter stays 's'.
  const Case cases[] = {
      {{"--assemble", "prog.asm"}, "prog.asm", "111s000"},
      {{"--assemble=prog.asm"}, "prog.asm", "111s000"},
      {{"--assemble", "p.asm", "--object=hex"}, "p.asm", "111h000"},
      {{"--object=off", "--assemble", "p.asm"}, "p.asm", "101s000"},
      {{"--object=hex", "--object=s19", "--assemble", "p.asm"}, "p.asm", "111s000"},
      {{"--assemble", "p.asm", "--no-listing", "--no-map"}, "p.asm", "010s000"},
      {{"--assemble", "p.asm", "--cycles", "--macros", "--includes"}, "p.asm", "111s111"},
      // The word after --assemble is the file, even when it starts with a dash.
      {{"--assemble", "-odd.asm"}, "-odd.asm", "111s000"},
  };
  for (const Case& c : cases) {
    const ParsedCommand command = ParseCommandLine(c.args);
    EXPECT_EQ(command.kind, CommandKind::kAssemble) << c.args.back() << command.error;
    EXPECT_EQ(command.file, c.file);
    EXPECT_EQ(Flags(command.options), c.flags) << c.args.back();
  }
}

TEST(CommandLineTest, HelpVersionUsageAndEditor) {
  EXPECT_EQ(ParseCommandLine({}).kind, CommandKind::kUsage);
  EXPECT_EQ(ParseCommandLine({"--help"}).kind, CommandKind::kHelp);
  // --help wins even over a complete assemble command, while an empty command line is kept apart
  // as kUsage.
  EXPECT_EQ(ParseCommandLine({"--assemble", "p.asm", "--help"}).kind, CommandKind::kHelp);
  EXPECT_EQ(ParseCommandLine({"--version"}).kind, CommandKind::kVersion);
  const ParsedCommand editor = ParseCommandLine({"prog.asm"});
  EXPECT_EQ(editor.kind, CommandKind::kOpenEditor);
  EXPECT_EQ(editor.file, "prog.asm");
  EXPECT_NE(UsageText().find("--object=s19|hex|off"), std::string::npos);
}

TEST(CommandLineTest, MistakesAreRefusedWithTheReason) {
  struct Case {
    std::vector<std::string> args;
    std::string reasonPart;
  };
  // Values are case-sensitive, so "S19" is refused though "s19" is accepted. --object without "="
  // is an unknown option, and assembler options without --assemble are refused rather than ignored
  // for the editor.
  const Case cases[] = {
      {{"--assemble"}, "needs a FILE"},
      {{"--assemble="}, "needs a FILE"},
      {{"--assemble", "a.asm", "--assemble", "b.asm"}, "twice"},
      {{"--assemble", "a.asm", "b.asm"}, "'b.asm' is extra"},
      {{"--assemble", "a.asm", "--object=S19"}, "'S19'"},
      {{"--assemble", "a.asm", "--object"}, "unknown option '--object'"},
      {{"--assemble", "a.asm", "--listing"}, "unknown option '--listing'"},
      {{"--cycles", "a.asm"}, "need --assemble"},
      {{"a.asm", "b.asm"}, "'b.asm' is extra"},
  };
  for (const Case& c : cases) {
    const ParsedCommand command = ParseCommandLine(c.args);
    EXPECT_EQ(command.kind, CommandKind::kInvalid) << c.reasonPart;
    // Only a part of the reason is compared, so the wording around it may change, but the
    // offending word or the missing piece must still be named.
    EXPECT_NE(command.error.find(c.reasonPart), std::string::npos) << command.error;
  }
}

}  // namespace
}  // namespace tarn
