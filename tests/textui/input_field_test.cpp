#include "textui/input_field.h"

#include "tests/textui/widget_fixture.h"

namespace tui {
namespace {

using plat::Key;
namespace keys = plat::keys;

InputFieldOptions MaskField() {
  // The directory mask: 18 wide at row 11, column 21.
  InputFieldOptions options;
  options.row = 11;
  options.col = 21;
  options.width = 18;
  options.fieldAttr = 0x1F;
  return options;
}

struct EditCase {
  const char* what;
  std::string initial;
  std::vector<Key> keys;  // Enter is added
  std::string text;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.what; }

class EditLineTest : public WidgetTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditLineTest, EditsTheText) {
  const EditCase& c = GetParam();
  for (Key key : c.keys) keyboard.Feed(key);
  keyboard.Feed(keys::kEnter);
  InputResult result = EditLine(screen, keyboard, MaskField(), c.initial);
  EXPECT_FALSE(result.escaped);
  EXPECT_EQ(result.text, c.text);
}

Key C(char c) { return Key::Char(static_cast<uint8_t>(c)); }

INSTANTIATE_TEST_SUITE_P(
    Keys, EditLineTest,
    ::testing::Values(
        EditCase{"enter keeps the initial text", "*.asm", {}, "*.asm"},
        EditCase{"typing replaces the initial text", "*.asm", {C('*'), C('.'), C('i')}, "*.i"},
        EditCase{"an editing key first keeps it", "*.asm", {keys::kEnd, C('x')}, "*.asmx"},
        EditCase{"backspace", "*.asm", {keys::kBackspace, keys::kBackspace}, "*.a"},
        EditCase{"home and insert", "asm", {keys::kHome, C('*'), C('.')}, "*.asm"},
        EditCase{"delete under the cursor", "*.asm", {keys::kHome, keys::kDel}, ".asm"},
        EditCase{"left and insert", "ab", {keys::kLeft, C('X')}, "aXb"},
        EditCase{"ins switches to overwrite", "abc", {keys::kHome, keys::kIns, C('X')}, "Xbc"},
        EditCase{"overwrite appends at the end", "ab", {keys::kIns, C('c')}, "abc"},
        EditCase{"ctrl-y empties the field", "*.asm", {keys::Ctrl('Y'), C('a')}, "a"},
        EditCase{"word left", "one two", {keys::kCtrlLeft, C('X')}, "one Xtwo"},
        EditCase{"word right", "one two", {keys::kHome, keys::kCtrlRight, C('X')}, "one Xtwo"},
        EditCase{"backspace at the start", "ab", {keys::kHome, keys::kBackspace}, "ab"},
        EditCase{"ctrl-backspace deletes left", "*.asm", {Key::Char(127)}, "*.as"},
        EditCase{"control keys are not typed", "", {keys::Ctrl('K'), C('a')}, "a"},
        EditCase{"the width limits the text", "",
                 std::vector<Key>(20, C('z')), std::string(18, 'z')}));

using EditLineScreenTest = WidgetTest;

TEST_F(EditLineScreenTest, EscGivesBackTheInitialText) {
  keyboard.Feed({C('x'), C('y'), keys::kEsc});
  InputResult result = EditLine(screen, keyboard, MaskField(), "*.asm");
  EXPECT_TRUE(result.escaped);
  EXPECT_EQ(result.text, "*.asm");
}

TEST_F(EditLineScreenTest, ShowsPromptAndFieldAndPutsTheCursorInIt) {
  InputFieldOptions options;
  options.row = 18;
  options.col = 7;
  options.prompt = "Normal text color : ";
  options.width = 4;
  keyboard.Feed({C('1'), C('E'), keys::kEsc});
  EditLine(screen, keyboard, options, "");
  EXPECT_EQ(Row(18, 7, 24), "Normal text color : 1E  ");
  EXPECT_EQ(display.ShownCursor().row, 18);
  EXPECT_EQ(display.ShownCursor().col, 29);
  EXPECT_EQ(screen.At(18, 27).attr, 0x0F);
}

TEST_F(EditLineScreenTest, ALongTextScrollsToKeepTheCursorInSight) {
  InputFieldOptions options = MaskField();
  options.width = 5;
  options.maxLength = 20;
  keyboard.Feed({keys::kEnd, keys::kEsc});
  EditLine(screen, keyboard, options, "abcdefghij");
  EXPECT_EQ(Row(11, 21, 5), "ghij ");
  keyboard.Feed({keys::kHome, keys::kEsc});
  EditLine(screen, keyboard, options, "abcdefghij");
  EXPECT_EQ(Row(11, 21, 5), "abcde");
}

TEST_F(EditLineScreenTest, AFullFieldKeepsItsFirstCharacterInSight) {
  // A colour value: at most 4 characters in a field 4 wide.
  InputFieldOptions options;
  options.row = 18;
  options.col = 7;
  options.width = 4;
  options.maxLength = 4;
  keyboard.Feed({C('1'), C('2'), C('3'), C('4'), C('5'), keys::kEsc});
  EditLine(screen, keyboard, options, "");
  EXPECT_EQ(Row(18, 7, 4), "1234");
  EXPECT_EQ(display.ShownCursor().col, 11);
}

TEST_F(EditLineScreenTest, ControlCharactersShowAsLettersInTheirOwnColour) {
  InputFieldOptions options;
  options.row = 14;
  options.col = 2;
  options.prompt = "file > ";
  options.width = 20;
  options.controlAttr = 0x07;
  keyboard.Feed(keys::kEsc);
  EditLine(screen, keyboard, options, std::string("az"));
  EXPECT_EQ(Row(14, 9, 3), "aAz");
  EXPECT_EQ(screen.At(14, 9).attr, 0x0F);
  EXPECT_EQ(screen.At(14, 10).attr, 0x07);
}

TEST_F(EditLineScreenTest, RestoresTheCursorItFound) {
  screen.SetCursor(20, 3);
  screen.HideCursor();
  keyboard.Feed(keys::kEnter);
  EditLine(screen, keyboard, MaskField(), "x");
  EXPECT_EQ(screen.Cursor(), (plat::CursorState{20, 3, plat::CursorShape::kUnderline, false}));
}

}  // namespace
}  // namespace tui
