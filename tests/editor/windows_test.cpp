// Windows: splitting, the six-window limit, closing, resizing, and two
// windows on one text.
#include <unistd.h>

#include "tests/editor/editor_fixture.h"

namespace tarn::testing {
namespace {

class Windows : public EditorTest {
 protected:
  // A name that does not exist, so the plain load makes a new file.
  std::string NewName(int n) {
    return "/nonexistent-" + std::to_string(::getpid()) + "/w" + std::to_string(n) + ".asm";
  }
  void AddWindow(int n) {
    keyboard.Feed(keys::AltF(3));
    keyboard.FeedText(NewName(n) + "\r");
    editor->ProcessWaitingKeys();
  }
  std::vector<std::pair<int, int>> Layout() {
    std::vector<std::pair<int, int>> rows;
    E().ForEachWindow([&](EditWindow& w) { rows.emplace_back(w.topRow, w.bottomRow); });
    return rows;
  }
};

TEST_F(Windows, SplittingHalvesAndTheSeventhWindowIsRefused) {
  LoadNumbered(30);
  AddWindow(1);
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 13}, {14, 24}}));
  EXPECT_EQ(BaseName(W().fileName), "w1.asm");
  EXPECT_TRUE(Showed(" New File"));
  for (int n = 2; n <= 5; ++n) AddWindow(n);
  EXPECT_EQ(E().OpenWindowCount(), 6);
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{
                          {2, 4}, {5, 7}, {8, 10}, {11, 13}, {14, 19}, {20, 24}}));
  ForgetShown();
  Press(keys::AltF(3));
  EXPECT_TRUE(Showed(" Cannot create another window now - Press <Esc> to continue"));
  EXPECT_EQ(E().OpenWindowCount(), 6);
  // Every status row shows its window's file.
  EXPECT_EQ(Row(2).substr(4, 10), "NONAME.ASM");
  EXPECT_EQ(Row(14).substr(4, 6), "w1.asm");
  EXPECT_EQ(Row(20).substr(4, 6), "w2.asm");
}

TEST_F(Windows, AWindowOfFiveRowsIsTooSmallToSplit) {
  Load({"text"});
  E().SetEditorLastRow(6);  // rows 2..6
  Press(keys::AltF(3));
  EXPECT_TRUE(Showed(" Window size too small - Press <Esc> to continue"));
  EXPECT_EQ(E().OpenWindowCount(), 1);
}

TEST_F(Windows, AnAbandonedLoadClosesTheNewWindow) {
  Load({"text"});
  Run({keys::AltF(3), keys::kEsc});
  EXPECT_EQ(E().OpenWindowCount(), 1);
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 24}}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"text"}));
}

TEST_F(Windows, TheFirstAddWindowAfterStartUpLoadsIntoTheFirstWindow) {
  AddWindow(1);
  EXPECT_EQ(E().OpenWindowCount(), 1);
  EXPECT_EQ(BaseName(W().fileName), "w1.asm");
  AddWindow(2);
  EXPECT_EQ(E().OpenWindowCount(), 2);
}

TEST_F(Windows, ClosingGivesTheRowsToTheNeighbour) {
  Load({"text"});
  AddWindow(1);
  AddWindow(2);
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 13}, {14, 19}, {20, 24}}));
  // The middle window: its rows go to the window above, which is current.
  E().CurrentWindow = E().FirstWindow->next;
  E().CloseWindow(E().CurrentWindow);
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 19}, {20, 24}}));
  EXPECT_EQ(E().CurrentWindow, E().FirstWindow);
  // The top window: the one below takes its rows; the bottom one is current.
  E().CloseWindow(E().FirstWindow);
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 24}}));
  EXPECT_FALSE(E().QuitEditor);
  E().CloseWindow(E().CurrentWindow);
  EXPECT_TRUE(E().QuitEditor);
  EXPECT_EQ(E().Memory.Used(), 0u);
}

TEST_F(Windows, TheEditorStartsAgainAfterItsLastWindowClosed) {
  Load({"text"});
  Press(keys::Alt('X'));  // without the file layer: the window just closes
  EXPECT_TRUE(E().QuitEditor);
  EXPECT_TRUE(E().LeaveRequested);
  ASSERT_NE(E().OpenFirstWindow(), nullptr);
  EXPECT_FALSE(E().QuitEditor);
  Type("new");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"new"}));
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 24}}));
}

TEST_F(Windows, NextAndPreviousGoRound) {
  Load({"text"});
  AddWindow(1);
  AddWindow(2);
  EditWindow* third = E().CurrentWindow;
  Press(keys::AltF(1));
  EXPECT_EQ(E().CurrentWindow, E().FirstWindow);
  Press(keys::AltF(2));
  EXPECT_EQ(E().CurrentWindow, third);
}

TEST_F(Windows, ResizeKeepsTwoTextRowsInEachWindow) {
  Load({"text"});
  Press(keys::AltF(4));
  EXPECT_TRUE(Showed(" You only have one window open! - Press <Esc> to continue"));
  AddWindow(1);  // 2..13 and 14..24, the lower one current
  ForgetShown();
  keyboard.Feed(keys::AltF(4));
  for (int i = 0; i < 15; ++i) keyboard.Feed(keys::kUp);
  keyboard.Feed(keys::kEnter);
  editor->ProcessWaitingKeys();
  EXPECT_TRUE(Showed(" Use \x18\x19 to resize window, <Enter> to accept"));
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 4}, {5, 24}}));
  keyboard.Feed(keys::AltF(4));
  for (int i = 0; i < 30; ++i) keyboard.Feed(keys::kDown);
  keyboard.Feed(keys::kEsc);
  editor->ProcessWaitingKeys();
  EXPECT_EQ(Layout(), (std::vector<std::pair<int, int>>{{2, 21}, {22, 24}}));
  EXPECT_EQ(Row(1), "");
}

TEST_F(Windows, TwoWindowsOnOneTextStayInStep) {
  LoadNumbered(40);
  EditWindow* upper = E().CurrentWindow;
  AddWindow(1);
  EditWindow* lower = E().CurrentWindow;
  E().AttachToText(*lower, *upper);
  editor->ProcessWaitingKeys();
  EXPECT_EQ(Row(15), "line 1");
  // Typing in the lower window shows in both and marks both modified.
  Type("X");
  EXPECT_EQ(Row(3), "Xline 1");
  EXPECT_EQ(Row(15), "Xline 1");
  EXPECT_TRUE(upper->modified);
  EXPECT_EQ(Row(2).substr(75, 4), "Save");
  // Deleting the upper window's top line moves its view to the next line.
  Press(keys::Ctrl('Y'));
  EXPECT_EQ(upper->topLine, lower->currentLine);
  EXPECT_EQ(Row(3), "line 2");
  // Lines added below the cursor of one window keep the other's counts.
  Press(keys::Ctrl('N'));
  E().CurrentWindow = upper;
  Press(keys::kDown);
  EXPECT_EQ(upper->lineNumber, 2);
  EXPECT_EQ(upper->byteOffset, 3);  // after the empty first line
  // Closing one window keeps the text; closing the last frees it (only
  // the deleted line stays, on the stack).
  E().CloseWindow(lower);
  EXPECT_EQ(Lines()[1], "line 2");
  const std::size_t stacked = E().DeletedLines.front()->capacity + 1 + LineMemory::kRecordBytes;
  E().CloseWindow(upper);
  EXPECT_EQ(E().Memory.Used(), stacked);
}

TEST_F(Windows, EditsOnOneLineMoveTheOtherWindowsByteOffsetsWithoutARecount) {
  LoadNumbered(60);
  EditWindow* upper = E().CurrentWindow;
  AddWindow(1);
  EditWindow* lower = E().CurrentWindow;
  E().AttachToText(*lower, *upper);
  Repeat(keys::kDown, 29);  // the lower window on line 30
  editor->ProcessWaitingKeys();
  const long lowerByte = lower->byteOffset;
  E().CurrentWindow = upper;
  Repeat(keys::kDown, 4);  // the upper one on line 5
  Type("abc");
  EXPECT_TRUE(lower->count.known);  // no walk over the text needed
  editor->ProcessWaitingKeys();
  EXPECT_EQ(lower->byteOffset, lowerByte + 3);
  Press(keys::kBackspace);
  EXPECT_EQ(lower->byteOffset, lowerByte + 2);
  // Below the other window's line: its offset stays.
  E().CurrentWindow = lower;
  Repeat(keys::kDown, 5);
  E().CurrentWindow = upper;
  const long before = lower->byteOffset;
  Press(keys::kCtrlPgDn);
  Type("xyz");
  EXPECT_EQ(lower->byteOffset, before);
  // A new line above it: counted again, right.
  Press({keys::Ctrl('Q'), Key::Char('r')});
  Press(keys::kEnter);
  editor->ProcessWaitingKeys();
  EXPECT_EQ(lower->lineNumber, 36);
  EXPECT_EQ(lower->byteOffset, before + 2);
}

TEST_F(Windows, GoToPositionFindsTheWindowThatShowsTheLine) {
  LoadNumbered(100);
  TextLine* far = E().FirstLineOf(W());
  for (int i = 0; i < 59; ++i) far = far->next;
  AddWindow(1);
  EXPECT_TRUE(E().GoToPosition({far, 4}));
  EXPECT_EQ(E().CurrentWindow, E().FirstWindow);
  EXPECT_EQ(CurrentText(), "line 60");
  EXPECT_EQ(W().cursorRow, 1);
  EXPECT_EQ(W().cursorCol, 4);
  editor->ProcessWaitingKeys();
  EXPECT_EQ(W().lineNumber, 60);
  ForgetShown();
  EXPECT_FALSE(E().GoToPosition({}));
  EXPECT_TRUE(Showed(" Marker has not been set - Press <Esc> to continue"));
}

TEST_F(Windows, TheEditorAreaCanBeNarrowedForTheTerminal) {
  LoadNumbered(40);
  Repeat(keys::kDown, 20);
  E().SetEditorLastRow(17);
  editor->ProcessWaitingKeys();
  EXPECT_EQ(W().bottomRow, 17);
  EXPECT_EQ(W().cursorRow, 15);
  EXPECT_EQ(Row(17), "line 21");
  EXPECT_EQ(Row(18).substr(0, 7), "F1-Help");
}

}  // namespace
}  // namespace tarn::testing
