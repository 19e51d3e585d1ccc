#include "editor/key_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "editor/command_codes.h"
#include "tests/editor/editor_fixture.h"

namespace tarn::testing {
namespace {

// The block starts with a length byte and 26 characters of signature, followed by a two-byte size
// and then the entries. An entry is a key count, the keys themselves and one command code, so the
// first one covers bytes 29 to 32.
TEST(KeyTableBlock, CarriesItsSignatureAndSize) {
  const KeyTableBlock& block = kKeyTableBlock;
  EXPECT_EQ(block[0], 26);
  EXPECT_EQ(std::memcmp(block.data() + 1, "KEYBOARD INSTALLATION AREA", 26), 0);
  // The size is stored low byte first.
  EXPECT_EQ(block[27] | (block[28] << 8), 512);
  // The first entry: Left, then ^S, both "character left".
  EXPECT_EQ(block[29], 2);
  EXPECT_EQ(block[30], 0);
  EXPECT_EQ(block[31], 75);
  EXPECT_EQ(block[32], cmd::kCharLeft);
}

struct SequenceCase {
  const char* what;
  std::vector<uint8_t> keys;  // as typed, before folding
  KeyMatch match;
  // Compared only when the match is kFound; the other cases just carry 0.
  int code;
};

// GoogleTest finds this by argument type and then prints the case's description instead of its raw
// bytes.
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.what; }

class KeySequences : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequences, MatchAfterFolding) {
  const SequenceCase& c = GetParam();
  KeyTable table;
  std::vector<uint8_t> typed;
  // Each key is folded in the light of the key before it, as already folded, and the first key is
  // taken as it is. That is how 'b' after ^K can change while 'h' after 0 stays a scan code.
  for (uint8_t key : c.keys) typed.push_back(typed.empty() ? key : FoldKey(typed.back(), key));
  uint8_t code = 0;
  EXPECT_EQ(table.Match(typed.data(), static_cast<int>(typed.size()), &code), c.match);
  if (c.match == KeyMatch::kFound) {
    EXPECT_EQ(code, c.code);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeySequences,
    ::testing::Values(
        SequenceCase{"^K B", {11, 'B'}, KeyMatch::kFound, cmd::kMarkBlockBegin},
        SequenceCase{"^K b", {11, 'b'}, KeyMatch::kFound, cmd::kMarkBlockBegin},
        SequenceCase{"^K ^B", {11, 2}, KeyMatch::kFound, cmd::kMarkBlockBegin},
        SequenceCase{"^K 0 is marker 0", {11, '0'}, KeyMatch::kFound, cmd::kSetMarker0},
        SequenceCase{"^Q 9", {17, '9'}, KeyMatch::kFound, cmd::kGoMarker9},
        SequenceCase{"^K alone", {11}, KeyMatch::kIncomplete, 0},
        SequenceCase{"^K Z is bound to nothing", {11, 'z'}, KeyMatch::kNone, 0},
        SequenceCase{"Alt-F3 (0, 106)", {0, 106}, KeyMatch::kFound, cmd::kAddWindow},
        SequenceCase{"^V stays insert", {22}, KeyMatch::kFound, cmd::kToggleInsert},
        SequenceCase{"a scan code is not folded: 0 'h' stays Alt-F1", {0, 'h'}, KeyMatch::kFound,
                     cmd::kNextWindow},
        SequenceCase{"Shift-F7", {0, 90}, KeyMatch::kFound, cmd::kShiftF7},
        SequenceCase{"^O ^T", {15, 't'}, KeyMatch::kFound, cmd::kToggleTabs},
        SequenceCase{"Ctrl-Backspace", {127}, KeyMatch::kFound, cmd::kDeleteLeft},
        SequenceCase{"F8 marks the block end", {0, 66}, KeyMatch::kFound, cmd::kMarkBlockEnd}));

TEST(KeyTableLookups, AbortKeyAndBoundSequences) {
  KeyTable table;
  EXPECT_EQ(table.AbortKey(), 27);
  // The sequence begins with a zero byte, so the length has to be given; a plain literal would end
  // up as an empty string.
  EXPECT_EQ(table.KeysFor(cmd::kAddWindow), std::string("\0\x6A", 2));
  EXPECT_EQ(table.LongestEntry(), 2);
  // A table without an abort entry falls back to ^U.
  KeyTableBlock block = kKeyTableBlock;
  // Walks the entries until a key count of 0. An entry takes count + 2 bytes: with two keys, the
  // count is at 0, the keys at 1 and 2, the code at 3, and the next entry begins at 4.
  for (int at = kKeyTableEntriesOffset; block[static_cast<std::size_t>(at)] != 0;
       at += block[static_cast<std::size_t>(at)] + 2) {
    const int n = block[static_cast<std::size_t>(at)];
    if (block[static_cast<std::size_t>(at + n + 1)] == cmd::kAbort) {
      // Only the code byte changes, so the entry keeps its length and the walk stays in step.
      block[static_cast<std::size_t>(at + n + 1)] = cmd::kShiftF7;
    }
  }
  EXPECT_EQ(KeyTable(block).AbortKey(), 21);
}

class RecordingShell final : public ShellCommands {
 public:
  // Answers true for the menu alone; SeamsReceiveTheirCodes relies on this to see the editor
  // marked for quitting.
  bool WorkbenchCommand(Editor&, int code) override {
    codes.push_back(code);
    return code == cmd::kMenu;
  }
  std::vector<int> codes;
};

class RecordingExtension final : public EditorExtension {
 public:
  bool RunCommand(Editor&, int code) override {
    // Refusing a code outside the range lets the editor go on to report it as missing, which
    // SeamsReceiveTheirCodes checks with ^Q^F.
    if (code < cmd::kPrintBlock || code > cmd::kGoMarker9) return false;
    codes.push_back(code);
    return true;
  }
  std::vector<int> codes;
};

using KeyHandling = EditorTest;

TEST_F(KeyHandling, FoldedSequencesRunTheSameCommand) {
  RecordingExtension blocks;
  E().AddExtension(&blocks);
  Load({"ABC"});
  Press({keys::Ctrl('K'), Key::Char('B')});
  Press({keys::Ctrl('K'), Key::Char('b')});
  Press({keys::Ctrl('K'), keys::Ctrl('B')});
  Press({keys::Ctrl('K'), Key::Char('0')});
  // The three ways to type B after ^K give the same code 52, and the digit gives 62. The empty
  // sequence and the unchanged text show that no key was left over or typed as text.
  EXPECT_EQ(blocks.codes, (std::vector<int>{52, 52, 52, 62}));
  EXPECT_EQ(E().KeySequenceLength, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ABC"}));
}

TEST_F(KeyHandling, MissingCommandsSaySoOnThePromptLine) {
  Press({keys::Ctrl('K'), Key::Char('b')});
  EXPECT_EQ(Row(1), " Not available yet: Block commands");
  Press(keys::F(4));
  EXPECT_EQ(Row(1), " Not available yet: Assemble");
  // The earlier message has to remain: a key bound to nothing visible neither reports itself as
  // missing nor clears the line.
  Press(keys::ShiftF(7));  // bound, does nothing
  EXPECT_EQ(Row(1), " Not available yet: Assemble");
}

TEST_F(KeyHandling, PendingPrefixIsShownAndAnUnmatchedSequenceCleared) {
  Load({"text"});
  Press(keys::Ctrl('K'));
  EXPECT_EQ(Row(1), "^K");
  EXPECT_EQ(E().KeySequenceLength, 1);
  Press(Key::Char('z'));
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(E().KeySequenceLength, 0);
  // The next printable key is typed again, not taken as a sequence.
  Type("x");
  EXPECT_EQ(CurrentText(), "xtext");
}

TEST_F(KeyHandling, AnExtendedKeyThatBreaksASequenceTypesNothing) {
  Load({"text"});
  // Alt-F3 is 0 and scan code 106, a 'j': after ^K the whole key is dropped.
  Press(keys::Ctrl('K'));
  Press(keys::AltF(3));
  Press(keys::Ctrl('Q'));
  Press(keys::kF11);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"text"}));
  // Had Alt-F3 been taken as a fresh command after the broken sequence, a second window would be
  // open now.
  EXPECT_EQ(E().OpenWindowCount(), 1);
  Type("x");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"xtext"}));
}

// An extended key arrives as 0 and then a scan code, so it is briefly an unfinished sequence like
// ^K, but it must leave no trace on the prompt line.
TEST_F(KeyHandling, ExtendedKeysAreNotShownWhileTheirScanCodeWaits) {
  LoadNumbered(3);
  Press(keys::kDown);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(W().lineNumber, 2);
}

TEST_F(KeyHandling, SeamsReceiveTheirCodes) {
  RecordingShell shell;
  RecordingExtension blocks;
  E().SetShell(&shell);
  E().AddExtension(&blocks);
  Press(keys::F(4));
  Press(keys::ShiftF(4));
  Press(keys::F(10));
  EXPECT_EQ(shell.codes, (std::vector<int>{155, 167, 157}));
  // Follows from the shell answering true to the menu code; the two codes before it were answered
  // false.
  EXPECT_TRUE(E().QuitChosen);
  Press({keys::Ctrl('K'), Key::Char('b')});
  Press({keys::Ctrl('Q'), Key::Char('3')});
  EXPECT_EQ(blocks.codes, (std::vector<int>{52, 75}));
  // Codes no extension takes still say they are missing.
  Press({keys::Ctrl('Q'), keys::Ctrl('F')});
  EXPECT_EQ(Row(1), " Not available yet: Find and replace");
}

}  // namespace
}  // namespace tarn::testing
