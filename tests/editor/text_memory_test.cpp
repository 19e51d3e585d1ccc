// Line buffers, their rounding and the memory ceiling; the configuration
// blocks behind their signatures.
#include <cstring>

#include "editor/editor_commands.h"

#include "tests/editor/editor_fixture.h"

namespace tarn::testing {
namespace {

// Room is rounded up to the next multiple of 8 above the length, so 7 gives 8 but 8 already gives
// 16. The capacity is one less than the rounded size: 3 gives 8 and thus 7.
TEST(LineMemoryRules, RoomIsRoundedAndCappedAt200) {
  LineMemory memory;
  EXPECT_EQ(memory.RoundLine(0), 8);
  EXPECT_EQ(memory.RoundLine(7), 8);
  EXPECT_EQ(memory.RoundLine(8), 16);
  EXPECT_EQ(memory.RoundLine(200), 208);
  // While a file is read, lines get just one byte more than their length, 52 for 51.
  memory.readingFile = true;
  EXPECT_EQ(memory.RoundLine(51), 52);
  memory.readingFile = false;
  RoomStatus status = RoomStatus::kOk;
  EXPECT_EQ(memory.NewLine(201, &status), nullptr);
  EXPECT_EQ(status, RoomStatus::kTooLong);
  TextLine* line = memory.NewLine(3);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->capacity, 7);
  std::memcpy(&line->At(1), "ABC", 3);
  EXPECT_EQ(memory.EnsureRoom(*line, 6), RoomStatus::kOk);
  EXPECT_EQ(line->capacity, 7);
  // 150 rounds up to 152, so the capacity becomes 151.
  EXPECT_EQ(memory.EnsureRoom(*line, 150), RoomStatus::kOk);
  EXPECT_EQ(line->capacity, 151);
  // The added room is filled with blanks, and blanks at the end do not count towards the length.
  EXPECT_EQ(LineLength(line), 3);
  EXPECT_EQ(line->At(151), ' ');
  EXPECT_EQ(memory.EnsureRoom(*line, 201), RoomStatus::kTooLong);
  memory.Free(line);
  EXPECT_EQ(memory.Used(), 0u);
}

TEST(LineMemoryRules, TheCeilingKeepsItsHeadroom) {
  // Only the 100 bytes above the headroom can be used. The first line takes 64 of them, and the 36
  // left are too few for a second one.
  LineMemory memory(LineMemory::kHeadroom + 100);
  TextLine* first = memory.NewLine(40);  // 48 + 16 bytes
  ASSERT_NE(first, nullptr);
  RoomStatus status = RoomStatus::kOk;
  EXPECT_EQ(memory.NewLine(40, &status), nullptr);
  EXPECT_EQ(status, RoomStatus::kNoMemory);
  EXPECT_EQ(memory.EnsureRoom(*first, 100), RoomStatus::kNoMemory);
  // A refused enlargement leaves the line with its old buffer and capacity.
  EXPECT_EQ(first->capacity, 47);
  memory.Free(first);
}

TEST_F(EditorTest, TypingWhenMemoryIsShortReportsItAndKeepsTheText) {
  Load({"ABCDEF"});
  // The limit now equals what is in use plus the headroom, so any further request fails.
  E().Memory.SetLimit(E().Memory.Used() + LineMemory::kHeadroom);
  Press(keys::kEnd);
  Type("G");  // capacity 7 is full: a bigger buffer is needed
  EXPECT_TRUE(Showed(" Insufficient memory - Press <Esc> to continue"));
  EXPECT_EQ(CurrentText(), "ABCDEF");
  // Drops the first message, so that the next check can only be met by one that Enter causes.
  ForgetShown();
  Press(keys::kEnter);
  EXPECT_TRUE(Showed(" Insufficient memory - Press <Esc> to continue"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ABCDEF"}));
}

struct ShortMemoryCase {
  const char* what;
  std::vector<Key> keys;
};

// GoogleTest finds this function by its name and prints the description for a failing case instead
// of raw bytes.
void PrintTo(const ShortMemoryCase& c, std::ostream* out) { *out << c.what; }

class ShortMemory : public EditorTest, public ::testing::WithParamInterface<ShortMemoryCase> {};

// With no room for one more line, a command that needs one says so once and
// leaves the text, the cursor and the windows as they were.
TEST_P(ShortMemory, ACommandNeedingALineChangesNothing) {
  Load({"ABCDEF"});
  W().cursorCol = 3;
  EditWindow* window = &W();
  E().Memory.SetLimit(E().Memory.Used() + LineMemory::kHeadroom);
  ForgetShown();
  for (Key key : GetParam().keys) keyboard.Feed(key);
  editor->ProcessWaitingKeys();
  EXPECT_TRUE(Showed(" Insufficient memory - Press <Esc> to continue"));
  // Alt-F3 fails for lack of memory too, and a second message about the window must not follow the
  // first.
  EXPECT_FALSE(Showed(" Cannot create another window now - Press <Esc> to continue"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ABCDEF"}));
  EXPECT_EQ(W().cursorCol, 3);
  EXPECT_EQ(E().OpenWindowCount(), 1);
  EXPECT_EQ(E().CurrentWindow, window);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ShortMemory,
    ::testing::Values(ShortMemoryCase{"Enter splits the line", {keys::kEnter}},
                      ShortMemoryCase{"^N splits the line", {keys::Ctrl('N')}},
                      ShortMemoryCase{"^Y on the only line needs an empty one", {keys::Ctrl('Y')}},
                      ShortMemoryCase{"Alt-F3 needs a line for the new window", {keys::AltF(3)}}));

TEST(ConfigurationBlocks, CarryTheirSignaturesAndDefaults) {
  EXPECT_EQ(kEditorConfigBlock.signature[0], 22);
  // The signature starts with its length, so the text begins at byte 1 and is taken by count, not
  // up to a terminating zero.
  EXPECT_EQ(std::string(kEditorConfigBlock.signature.data() + 1, 22), "MAIN INSTALLATION AREA");
  EXPECT_EQ(kScreenConfigBlock.signature[0], 24);
  EXPECT_EQ(std::string(kScreenConfigBlock.signature.data() + 1, 24), "SCREEN INSTALLATION AREA");
  EXPECT_EQ(kEditorConfigBlock.undoLimit, 40);
  EXPECT_EQ(DefaultExtension(kEditorConfigBlock), "asm");
  EXPECT_EQ(kEditorConfigBlock.tabSize, 8);
  EXPECT_EQ(kScreenConfigBlock.editorLastRow, 24);
  const uint8_t mono[] = {0x07, 0x0F, 0x70, 0x07, 0x70};
  const uint8_t colour[] = {0x1E, 0x17, 0x38, 0x0F, 0x4A};
  for (int slot = 0; slot < 5; ++slot) {
    EXPECT_EQ(SlotAttr(kScreenConfigBlock, true, slot), mono[slot]);
    EXPECT_EQ(SlotAttr(kScreenConfigBlock, false, slot), colour[slot]);
  }
  EXPECT_EQ(SlotAttr(kScreenConfigBlock, false, kShellSlot9), 0x1F);
  EditorConfig copy = kEditorConfigBlock;
  // Extensions hold three characters; the fourth is cut off.
  SetDefaultExtension(copy, "S19X");
  EXPECT_EQ(DefaultExtension(copy), "S19");
}

TEST_F(EditorTest, HiddenMarkersAndBlocksAreNotDrawn) {
  Load({"ABCDEF"});
  TextLine* line = W().currentLine;
  // The marker and the block are set directly in the editor's fields, so RefreshMarkerFlag and
  // BlockChanged are called by hand to bring the line flags and the display in step.
  E().TextMarkers[5] = {line, 2};
  E().RefreshMarkerFlag(line);
  E().BlockBegin = {line, 3};
  E().BlockEnd = {line, 5};
  E().BlockHidden = false;
  E().BlockChanged();
  editor->ProcessWaitingKeys();
  // Marker 5 is drawn as its digit over the B at column 2; the text itself does not change.
  EXPECT_EQ(Row(3), "A5CDEF");
  EXPECT_EQ(AttrAt(3, 3), 0x17);
  E().MarkersHidden = true;
  E().BlockHidden = true;
  E().BlockChanged();
  editor->ProcessWaitingKeys();
  EXPECT_EQ(Row(3), "ABCDEF");
  EXPECT_EQ(AttrAt(3, 3), 0x1E);
  // Hiding the block clears the flag of its lines, but a hidden marker keeps its own.
  EXPECT_EQ(line->flags & kLineInBlock, 0);
  EXPECT_NE(line->flags & kLineHasMarker, 0);
}

TEST_F(EditorTest, ABlockEndBeforeItsBeginHighlightsNothing) {
  Load({"one", "two", "three"});
  TextLine* first = W().currentLine;
  E().BlockBegin = {first->next->next, 1};
  E().BlockEnd = {first, 2};
  E().BlockHidden = false;
  E().BlockChanged();
  editor->ProcessWaitingKeys();
  EXPECT_FALSE(E().BlockExists());
  for (TextLine* line = first; line != nullptr; line = line->next) {
    EXPECT_EQ(line->flags & kLineInBlock, 0);
  }
}

TEST_F(EditorTest, AFoundStringKeepsItsColourUntilTheNextKey) {
  EditorCommands commands;
  E().AddExtension(&commands);
  Load({"        LDA   COUNT", "        STA   COUNT"});
  Press(keys::kDown);
  // ^Q^F, the text, Enter, options G (the whole text), Enter; then the
  // match waits lit for the next key.
  plat::CellGrid waiting{};
  // Copies the screen at the moment the later key is asked for. After RunText that key has been
  // handled and the colour is gone.
  keyboard.onLaterKey = [&] { waiting = display.shown; };
  keyboard.FeedLater(keys::kRight);
  // The literal is split behind \x06 because the C of COUNT is a hex digit and would become part
  // of the escape.
  RunText("\x11\x06" "COUNT\r" "G\r");
  EXPECT_EQ(W().lineNumber, 1);
  auto attr = [&](int col) { return waiting[2 * plat::kScreenCols + col - 1].attr; };
  // Eight blanks, LDA and three blanks come first, so COUNT covers columns 15 to 19. The search
  // leaves the cursor on 20, and the right arrow moves it to 21.
  for (int col = 15; col <= 19; ++col) EXPECT_EQ(attr(col), 0x38) << col;
  EXPECT_EQ(attr(20), 0x1E);
  // That key is handled as usual and the colour goes.
  EXPECT_EQ(W().cursorCol, 21);
  EXPECT_EQ(AttrAt(3, 15), 0x1E);
}

}  // namespace
}  // namespace tarn::testing
