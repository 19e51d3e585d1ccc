// The prompt-line field: its keys, its memories, the yes/no question and
// the number prompts.
#include "tests/editor/editor_fixture.h"

namespace tarn::testing {
namespace {

struct FieldCase {
  const char* what;
  std::string initial;
  std::vector<Key> keys;  // Enter follows
  std::string result;
};

void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.what; }

class PromptKeys : public EditorTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(PromptKeys, EditTheField) {
  const FieldCase& c = GetParam();
  // The keys are queued before the prompt opens, and PromptInput then takes them up to the Enter.
  for (Key key : c.keys) keyboard.Feed(key);
  keyboard.Feed(keys::kEnter);
  const std::optional<std::string> answer = E().PromptInput(" Read file", 66, c.initial);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, c.result);
}

Key C(char letter) { return keys::Ctrl(letter); }
Key K(char ch) { return Key::Char(static_cast<uint8_t>(ch)); }

// The cursor starts at the end of the initial text. A character typed before any editing key
// replaces that text, but once ^S or ^D has been used, characters are inserted. An ignored key
// such as F3 does not count as editing, which is why AB followed by F3 and c gives just c. In the
// ^A and ^F case, ^A goes to the T of TWO, x goes in before it, ^F moves to the end and y follows.
INSTANTIATE_TEST_SUITE_P(
    Keys, PromptKeys,
    ::testing::Values(
        FieldCase{"Enter keeps the initial text", "PROG.ASM", {}, "PROG.ASM"},
        FieldCase{"a first character replaces it", "PROG.ASM", {K('X')}, "X"},
        FieldCase{"an editing key first keeps it", "PROG.ASM", {C('S'), K('X')}, "PROG.ASXM"},
        FieldCase{"^B start, ^G delete", "ABC", {C('B'), C('G')}, "BC"},
        FieldCase{"^D and ^S", "ABC", {C('B'), C('D'), C('D'), C('S'), K('x')}, "AxBC"},
        FieldCase{"^D stops one past the end", "AB", {C('D'), C('D'), K('x')}, "ABx"},
        FieldCase{"^A and ^F by words", "ONE TWO", {C('A'), K('x'), C('F'), K('y')}, "ONE xTWOy"},
        FieldCase{"^E to the end", "AB", {C('B'), C('E'), K('!')}, "AB!"},
        FieldCase{"^H and 127 delete left", "ABC", {C('H'), Key::Char(127)}, "A"},
        FieldCase{"^Y deletes to the end", "ABCD", {C('B'), C('D'), C('Y')}, "A"},
        FieldCase{"^X clears the field", "ABCD", {C('X'), K('z')}, "z"},
        FieldCase{"^R restores the initial text", "ABCD", {C('X'), K('z'), C('R')}, "ABCD"},
        FieldCase{"^V overwrites", "ABCD", {C('B'), C('V'), K('x'), K('y')}, "xyCD"},
        FieldCase{"^P takes a control character", "", {C('P'), K('m'), C('P'), C('J')}, "\r\n"},
        FieldCase{"^P takes nothing from an extended key", "AB", {C('P'), keys::F(3), K('c')}, "c"},
        FieldCase{"extended keys map to their control keys",
                  "ABC", {keys::kHome, keys::kDel, keys::kEnd, keys::kLeft, K('-')}, "B-C"},
        FieldCase{"other extended keys are ignored", "AB", {keys::F(3), keys::kUp, K('c')}, "c"}));

TEST_F(EditorTest, PromptFieldHoldsTwoCharactersFewerThanItsWidth) {
  keyboard.FeedText(std::string(30, 'a') + "\r");
  // Width 10 leaves room for 8 characters; the other 22 typed are dropped.
  EXPECT_EQ(E().PromptInput(" Undo limit", 10, ""), std::string(8, 'a'));
  // A wide request is cut to what fits in the 80 columns.
  keyboard.FeedText(std::string(90, 'b') + "\r");
  // The label takes 17 of the 80 columns, and two more are kept free, so 61 characters fit instead
  // of the 64 that a width of 66 would allow.
  EXPECT_EQ(E().PromptInput(" Pathname of file", 66, "")->size(), 80u - 17u - 2u);
}

TEST_F(EditorTest, PromptShowsTextControlCharactersAndEscAborts) {
  // A later key is held back until the prompt is waiting, so the field has been drawn by the time
  // Esc closes it.
  keyboard.FeedLater(keys::kEsc);
  EXPECT_FALSE(E().PromptInput(" Search for", 60, "A\x01" "B").has_value());
  const plat::CellGrid* frame = FrameShowing(" Search forAAB");
  ASSERT_NE(frame, nullptr);
  // The label fills cells 0 to 10, so cell 11 is the plain A and cell 12 the control character.
  // Both show the same letter, and only the colour tells them apart.
  EXPECT_EQ((*frame)[11].attr, 0x0F);
  EXPECT_EQ((*frame)[12].attr, 0x17);  // the ^A as its letter, in the block colour
  EXPECT_TRUE(E().AbortRequested);
}

TEST_F(EditorTest, TheCursorWaitsInThePromptField) {
  Load({"abc", "def"});
  Press(keys::kDown);
  plat::CursorState seen{};
  // Runs while the prompt waits for its key, the only moment at which the cursor can be seen in
  // the field.
  keyboard.onLaterKey = [&] { seen = display.shownCursor; };
  keyboard.FeedLater(keys::kEnter);
  Press({C('J'), C('L')});
  // " Go to Line number " and the field holding "2": the cursor after the 2.
  EXPECT_EQ(seen.row, 1);
  // The label takes 19 columns, the 2 stands in column 20, and the cursor follows it.
  EXPECT_EQ(seen.col, 21);
  // Back in the text afterwards, on line 2 now at the top.
  EXPECT_EQ(display.shownCursor.row, 3);
}

TEST_F(EditorTest, InsertModeOfThePromptPersists) {
  // The first prompt switches insert off and closes. The second never presses ^V, yet xy must
  // overwrite AB.
  keyboard.Feed(C('V'));
  keyboard.FeedText("\r");
  E().PromptInput(" Read file", 66, "");
  EXPECT_FALSE(E().PromptInsert);
  keyboard.Feed(C('B'));
  keyboard.FeedText("xy\r");
  EXPECT_EQ(E().PromptInput(" Read file", 66, "ABCD"), "xyCD");
}

TEST_F(EditorTest, TheAddWindowPromptRemembersTheLastName) {
  Load({"text"});
  keyboard.Feed(keys::AltF(3));
  keyboard.FeedText("/nonexistent-folder-x/first.asm\r");
  editor->ProcessWaitingKeys();
  EXPECT_EQ(E().Prompts.addWindow, "/nonexistent-folder-x/first.asm");
  // Drops what was shown so far; otherwise the name typed into the first prompt could satisfy the
  // check on the second.
  ForgetShown();
  keyboard.Feed(keys::AltF(3));
  keyboard.FeedLater(keys::kEsc);
  editor->ProcessWaitingKeys();
  EXPECT_TRUE(Showed(" Pathname of file /nonexistent-folder-x/first.asm"));
  // The first answer opened a window although its folder does not exist, and Esc at the second
  // prompt added none.
  EXPECT_EQ(E().OpenWindowCount(), 2);
}

TEST_F(EditorTest, AskYesNoTakesEitherCaseAndControlKeys) {
  for (const auto& [key, expected] : std::vector<std::pair<Key, YesNo>>{
           {K('y'), YesNo::kYes}, {K('Y'), YesNo::kYes}, {C('Y'), YesNo::kYes},
           {K('n'), YesNo::kNo}, {C('N'), YesNo::kNo}, {keys::kEsc, YesNo::kAbort}}) {
    keyboard.Feed(K('q'));  // ignored
    keyboard.Feed(key);
    EXPECT_EQ(E().AskYesNo(" PROG.ASM not saved. Save? (Y/N)"), expected);
  }
  // Esc comes last in the list, so the abort mark it sets is still there after the loop.
  EXPECT_TRUE(E().AbortRequested);
}

TEST_F(EditorTest, StuffedKeysDriveAPromptWithoutDrawingIt) {
  Load({"text"});
  ForgetShown();
  // The command's own key sequence comes from the table, and the answer with its Enter follows in
  // the same string, so the prompt never has to wait for the keyboard.
  E().StuffKeys(E().Keys.KeysFor(cmd::kAddWindow) + "/nonexistent-folder-x/s.asm\r");
  editor->ProcessWaitingKeys();
  EXPECT_EQ(E().OpenWindowCount(), 2);
  EXPECT_EQ(BaseName(W().fileName), "s.asm");
  // The window opened under the right name, but the prompt was not drawn for keys that nobody
  // typed.
  EXPECT_FALSE(Showed(" Pathname of file /nonexistent-folder-x/s.asm"));
  EXPECT_EQ(E().TypeaheadRing.StuffedCount, 0);
}

TEST_F(EditorTest, TheAbortKeyWhileStuffedKeysArePendingAborts) {
  Load({"text"});
  E().StuffKeys("abc");
  keyboard.Feed(keys::kEsc);
  // Esc comes from the keyboard while abc is still queued; it overtakes the stuffed keys and
  // empties the ring.
  E().PollKeyboard();
  EXPECT_TRUE(Showed(" Command aborted - Press <Esc> to continue"));
  EXPECT_TRUE(E().TypeaheadRing.Empty());
}

TEST_F(EditorTest, TypeaheadOverflowIsReported) {
  // 255 keys fill the ring exactly, so the next key pushed back is the one that overflows.
  E().StuffKeys(std::string(255, 'a'));
  EXPECT_EQ(E().TypeaheadRing.Count(), 255);
  ForgetShown();
  E().PushBackKey('b');
  EXPECT_TRUE(Showed(" Typeahead buffer overflow - Press <Esc> to continue"));
}

TEST_F(EditorTest, TheAltLineShowsWhileAltIsHeld) {
  EXPECT_EQ(Row(25).substr(0, 15), "F1-Help F2-Save");
  keyboard.altHeld = true;
  editor->ProcessWaitingKeys();
  EXPECT_EQ(Row(25), " WINDOWS:  ALT:F1-Next ALT:F2-Previous  ALT:F3-Add  ALT:F4-Resize  ALT:X-Close");
  // Column 12 lies in the key name ALT:F1 and column 18 just after it, so the two checks cover
  // both colours of the line.
  EXPECT_EQ(AttrAt(25, 12), 0x17);
  EXPECT_EQ(AttrAt(25, 18), 0x1E);
  keyboard.altHeld = false;
  editor->ProcessWaitingKeys();
  EXPECT_EQ(Row(25), "F1-Help F2-Save F3-Load F4-Assemble F5-Exit F6-ZEV F7-Comm F9-DOS shell F10-Menu");
}

TEST_F(EditorTest, VersionAndFreeMemoryWaitForEsc) {
  // The x must not end the wait; only the Esc after it does.
  keyboard.FeedLater(K('x'));
  keyboard.FeedLater(keys::kEsc);
  Press({C('J'), C('V')});
  EXPECT_TRUE(Showed("TARN version 3.02 ... hit <ESC>"));
  EXPECT_EQ(Row(1), "");
  Press({C('J'), C('R')});
  // The newest recorded row is the prompt line as cleared after Esc, so the message is the one
  // before it.
  const std::string shown = display.promptRows[display.promptRows.size() - 2];
  EXPECT_EQ(shown.substr(0, 1), " ");
  EXPECT_NE(shown.find(" RAM bytes free - Press <Esc> to continue"), std::string::npos);
}

}  // namespace
}  // namespace tarn::testing
