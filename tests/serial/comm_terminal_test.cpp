// The terminal window: entering, the split screen, received bytes, typed
// keys, leaving with the port open, resizing and closing.
#include <gtest/gtest.h>

#include "terminal_fixture.h"

namespace serial_test {
namespace {

using namespace plat::keys;

// Plays scripted keys and board bytes through the terminal window, then checks what it left on the
// screen, on the line and in the host. A test queues its keys, and often the board's bytes, before
// calling Enter(), because Enter() reads keys itself until one of them ends the session. The
// keyboard records the prompt row, the cursor and the screen as keys are read, so a passing state
// can be checked after Enter() has returned. A session left with F7 stays open, and a later
// Enter() in the same test carries on with the same port and window.
TEST_F(TerminalTest, TwoEditorWindowsKeepTheTerminalShut) {
  host.windows = 2;
  keyboard.Feed({F(10)});
  terminal.Enter();
  EXPECT_EQ(display.Bells(), 1);
  ASSERT_EQ(keyboard.promptsSeen.size(), 1u);
  EXPECT_EQ(keyboard.promptsSeen[0].rfind(
                "Only one window may be open during communications ... hit any key", 0),
            0u);
  // The extended key was taken whole, no port was opened, no row changed.
  EXPECT_EQ(keyboard.Waiting(), 0u);
  EXPECT_FALSE(terminal.IsOpen());
  EXPECT_EQ(terminal.Driver().Port(), nullptr);
  EXPECT_TRUE(host.rowsSet.empty());
  EXPECT_EQ(pty.Settings().c_lflag & ICANON, 0u);  // as the fixture left it, untouched
}

TEST_F(TerminalTest, EnteringSplitsTheScreenUnderTheFrame) {
  keyboard.Feed({F(7)});
  terminal.Enter();
  EXPECT_FALSE(keyboard.ranDry);
  EXPECT_TRUE(terminal.IsOpen());
  // The editor now ends at row 17 and its key row moves to 18, which leaves 19 to 25 for the
  // frame.
  EXPECT_EQ(host.lastRow, 17);
  EXPECT_EQ(Row(17), std::string(80, 'e'));
  EXPECT_EQ(Row(18), std::string(80, 'k'));
  // Frame on rows 19..25, the title centred in its top border.
  const std::string top = plat::Cp437ToUtf8(Row(19));
  // The width adds up to 80: two corners, 13 characters of title, and 65 dashes split 32 and 33,
  // with the odd one on the right.
  EXPECT_EQ(top, "┌" + [] {
    std::string line;
    for (int i = 0; i < 32; ++i) line += "─";
    line += " COMM WINDOW ";
    for (int i = 0; i < 33; ++i) line += "─";
    return line;
  }() + "┐");
  EXPECT_EQ(Row(25, 8, 60), " F1-Help  F6-Download F7-Edit  F8,F9-Resize F10-Close window");
  // The text starts with a blank in column 8, so F1 stands in columns 9 and 10 and the dash in 11.
  // Only the key name is highlighted.
  EXPECT_EQ(screen.At(25, 9).attr, host.colours.block);    // F1
  EXPECT_EQ(screen.At(25, 11).attr, host.colours.normal);  // -Help
  EXPECT_EQ(screen.At(25, 8).attr, host.colours.normal);
  EXPECT_EQ(screen.At(19, 1).attr, host.colours.normal);
  for (int row = 20; row <= 24; ++row) EXPECT_EQ(Row(row, 2, 78), std::string(78, ' '));
  // Left, top, right, bottom: 78 columns by 5 rows inside the frame.
  EXPECT_EQ(terminal.Area(), (plat::Rect{2, 20, 79, 24}));
}

TEST_F(TerminalTest, TheCursorWaitsAtTheBottomLeftOfTheArea) {
  keyboard.Feed({F(7)});
  terminal.Enter();
  ASSERT_EQ(keyboard.cursorsSeen.size(), 1u);
  EXPECT_EQ(keyboard.cursorsSeen[0].row, 24);
  EXPECT_EQ(keyboard.cursorsSeen[0].col, 2);
}

TEST_F(TerminalTest, ReceivedBytesAreConsoleOutputWithPcGlyphs) {
  keyboard.Feed({F(7)});
  // Output starts on the bottom row, and each of the three line feeds scrolls it up one row. The
  // bell byte sounds and takes no cell, and the backspace lets X replace b. The escape sequence
  // must not clear anything; its bytes are shown as they come.
  pty.Send("Hello\r\nWorld\x07\x01\x1b[2J\x7f\xb0\xdb\r\nab\bX\r\n");
  terminal.Enter();
  const std::string area = AreaText();
  EXPECT_EQ(area, "\nHello\nWorld\x01\x1b[2J\x7f\xb0\xdb\naX\n\n");
  EXPECT_EQ(display.Bells(), 1);
  // Control bytes are cells of their own, shown as the PC's glyphs.
  EXPECT_EQ(plat::Cp437ToUtf8(Row(22, 7, 2)), "☺←");
  EXPECT_EQ(plat::Cp437ToUtf8(Row(22, 12, 3)), "⌂░█");
}

TEST_F(TerminalTest, LongLinesWrapAfterColumn79AndTheAreaScrolls) {
  keyboard.Feed({F(7)});
  // 78 characters fill columns 2 to 79 exactly, so "bc" has to start a new row. With the six lines
  // after it, seven line feeds pass, and only the last four lines and the blank cursor row remain.
  std::string text(78, 'a');
  text += "bc\r\n";
  for (int i = 1; i <= 6; ++i) text += "line" + std::to_string(i) + "\r\n";
  pty.Send(text);
  terminal.Enter();
  EXPECT_EQ(AreaText(), "line3\nline4\nline5\nline6\n\n");
  EXPECT_EQ(keyboard.cursorsSeen.back().row, 24);
  EXPECT_EQ(keyboard.cursorsSeen.back().col, 2);
}

TEST_F(TerminalTest, TypedKeysGoToTheLineAndShowNothingLocally) {
  keyboard.FeedText("ld\r");
  // 0xE1 lies above 7-bit ASCII and must reach the line as the same single byte.
  keyboard.Feed({kBackspace, kEsc, plat::Key::Char(0xE1), F(7)});
  terminal.Enter();
  EXPECT_EQ(pty.Receive(6), std::string("ld\r\b\x1b\xe1"));
  // The board echoes nothing here, so a character in the area could only come from local echo.
  EXPECT_EQ(AreaText(), "\n\n\n\n\n");
}

TEST_F(TerminalTest, F7LeavesThePortOpenAndEveryByteShowsOnReturn) {
  keyboard.Feed({F(7)});
  terminal.Enter();
  EXPECT_TRUE(terminal.IsOpen());
  EXPECT_EQ(host.lastRow, 17);
  // Editing meanwhile: the board sends 150 bytes.
  std::string sent;
  // 150 bytes are more than the driver's 100-byte receive ring holds, so one poll cannot be relied
  // on to fetch them all.
  for (int i = 0; i < 150; ++i) sent.push_back(static_cast<char>('0' + i % 10));
  pty.Send(sent);
  terminal.BackgroundPoll();
  keyboard.Feed({F(7)});
  terminal.Enter();
  EXPECT_FALSE(keyboard.ranDry);
  // The text wraps once, into 78 and 72 characters on the two bottom rows.
  EXPECT_EQ(AreaText(), "\n\n\n" + sent.substr(0, 78) + "\n" + sent.substr(78) + "\n");
}

TEST_F(TerminalTest, F8AndF9ResizeBetweenRows10And17) {
  // F9 comes first while the window is already at row 17, and eight F8 follow where seven reach
  // row 10. The key beyond each limit must do nothing, so rowsSet holds only the 17 from entering
  // and the seven steps.
  keyboard.Feed({F(9)});
  for (int i = 0; i < 8; ++i) keyboard.Feed({F(8)});
  keyboard.Feed({F(7)});
  terminal.Enter();
  EXPECT_EQ(terminal.LastRow(), 10);
  EXPECT_EQ(host.lastRow, 10);
  // The area starts three rows below the editor's last row, after the key row and the frame's top:
  // 10 + 3 = 13.
  EXPECT_EQ(terminal.Area(), (plat::Rect{2, 13, 79, 24}));
  EXPECT_EQ(Row(11), std::string(80, 'k'));
  EXPECT_NE(Row(12).find(" COMM WINDOW "), std::string::npos);
  EXPECT_EQ(host.rowsSet, (std::vector<int>{17, 16, 15, 14, 13, 12, 11, 10}));

  for (int i = 0; i < 8; ++i) keyboard.Feed({F(9)});
  keyboard.Feed({F(7)});
  terminal.Enter();
  EXPECT_EQ(terminal.LastRow(), 17);
  EXPECT_EQ(terminal.Area(), (plat::Rect{2, 20, 79, 24}));
  EXPECT_NE(Row(19).find(" COMM WINDOW "), std::string::npos);
}

TEST_F(TerminalTest, ResizingClearsTheArea) {
  pty.Send("old text\r\n");
  keyboard.Feed({F(8), F(7)});
  terminal.Enter();
  // One screen is kept for each key: the first as F8 was read, before the resize, and the second
  // as F7 was read, after it.
  ASSERT_EQ(keyboard.screensSeen.size(), 2u);
  EXPECT_EQ(SeenText(keyboard.screensSeen[0], 23, 2, 8), "old text");
  const plat::Rect area = terminal.Area();
  for (int row = area.top; row <= area.bottom; ++row) {
    EXPECT_EQ(SeenText(keyboard.screensSeen[1], row, 2, 78), std::string(78, ' '));
  }
}

TEST_F(TerminalTest, F10AndAltXCloseTheTerminalAndPutTheLineBack) {
  // The second pass also shows that a terminal closed by F10 can be entered again.
  for (plat::Key key : {F(10), Alt('X')}) {
    SCOPED_TRACE(plat::KeyName(key));
    termios cooked = pty.Settings();
    // Canonical mode is switched on first so that putting the line back can be told from leaving
    // it raw.
    cooked.c_lflag |= ICANON;
    tcsetattr(pty.Slave(), TCSANOW, &cooked);
    keyboard.Feed({key});
    terminal.Enter();
    EXPECT_FALSE(keyboard.ranDry);
    EXPECT_FALSE(terminal.IsOpen());
    EXPECT_EQ(terminal.Driver().Port(), nullptr);
    EXPECT_EQ(host.lastRow, 24);
    EXPECT_EQ(Row(24), std::string(80, 'e'));
    EXPECT_EQ(Row(25), std::string(80, 'k'));
    EXPECT_NE(pty.Settings().c_lflag & ICANON, 0u);
  }
}

TEST_F(TerminalTest, ScrollKeysGoToTheEditorOthersAreIgnored) {
  keyboard.Feed({kUp, kDown, kPgUp, kPgDn, F(3), kHome, ShiftF(1), F(7)});
  terminal.Enter();
  EXPECT_FALSE(keyboard.ranDry);
  EXPECT_EQ(host.scrolls, (std::vector<plat::Key>{kUp, kDown, kPgUp, kPgDn}));
  // An empty string after 50 ms of quiet means that none of these keys was sent to the board.
  EXPECT_EQ(pty.Receive(1, 50), "");
}

TEST_F(TerminalTest, F1OpensHelpAndF2ExplainsTheFileViewerIsGone) {
  // F5 only answers F2's message; it is used up there and does not act as a command.
  keyboard.Feed({F(1), F(2), F(5), F(7)});
  terminal.Enter();
  EXPECT_EQ(host.helps, 1);
  // F2's message was up while its key (F5) was read.
  ASSERT_GE(keyboard.promptsSeen.size(), 3u);
  EXPECT_EQ(keyboard.promptsSeen[2].rfind(
                "File viewer no longer supported, change file in editor. Hit any key ...", 0),
            0u);
  // 71 is the length of the message, which must be wiped from the prompt row once it is answered.
  EXPECT_EQ(Row(1, 1, 71), std::string(71, ' '));
  EXPECT_EQ(pty.Receive(1, 50), "");
}

TEST_F(TerminalTest, APortThatCannotBeOpenedIsToldAndNotUsed) {
  setenv("TARN05K_COM1", "/nonexistent/ttyS0", 1);
  keyboard.Feed({kEnter});
  terminal.Enter();
  ASSERT_EQ(keyboard.promptsSeen.size(), 1u);
  // The message is 67 characters long, and 13 blanks fill the prompt row to 80.
  EXPECT_EQ(keyboard.promptsSeen[0],
            "Cannot open COM1: /nonexistent/ttyS0 does not exist ... hit any key" +
                std::string(13, ' '));
  EXPECT_FALSE(terminal.IsOpen());
  // The screen is not split until the port has opened, so a failure leaves the editor's rows
  // alone.
  EXPECT_TRUE(host.rowsSet.empty());
  EXPECT_EQ(Row(1), std::string(80, ' '));
}

// A long device name is cut from the front so the reason and the ending
// still show.
TEST_F(TerminalTest, ALongDeviceNameLeavesRoomForTheReason) {
  const std::string path = TempPath(std::string(60, 'u') + "/ttyUSB0");
  setenv("TARN05K_COM1", path.c_str(), 1);
  keyboard.Feed({kEnter});
  terminal.Enter();
  ASSERT_EQ(keyboard.promptsSeen.size(), 1u);
  const std::string& shown = keyboard.promptsSeen[0];
  EXPECT_EQ(shown.rfind("Cannot open COM1: ...", 0), 0u) << shown;
  EXPECT_NE(shown.find("uuu/ttyUSB0 does not exist ... hit any key"), std::string::npos) << shown;
}

TEST_F(TerminalTest, ABusyPortIsToldAsBusy) {
  serial::SerialDriver other;
  // This driver finds COM1 the same way as the terminal does, so it holds the same line.
  ASSERT_TRUE(other.OpenPort(1, 9600, 'N', 8, 1));
  keyboard.Feed({kEnter});
  terminal.Enter();
  ASSERT_EQ(keyboard.promptsSeen.size(), 1u);
  EXPECT_EQ(keyboard.promptsSeen[0].rfind(
                "Cannot open COM1: " + pty.SlaveName() + " is in use by another program", 0),
            0u);
  EXPECT_FALSE(terminal.IsOpen());
}

TEST_F(TerminalTest, ChangedSettingsReopenTheLineOnlyWhileOpen) {
  host.settings.baud = 1200;
  // Before the first Enter() the change must not open a port; the new rate is picked up when the
  // terminal opens.
  terminal.SettingsChanged();
  EXPECT_EQ(terminal.Driver().Port(), nullptr);
  keyboard.Feed({F(7)});
  terminal.Enter();
  termios seen = pty.Settings();
  EXPECT_EQ(cfgetospeed(&seen), B1200);
  host.settings.baud = 19200;
  host.settings.stopBits = 2;
  terminal.SettingsChanged();
  seen = pty.Settings();
  EXPECT_EQ(cfgetospeed(&seen), B19200);
  EXPECT_NE(seen.c_cflag & CSTOPB, 0u);
  ASSERT_NE(terminal.Driver().Port(), nullptr);
  EXPECT_EQ(terminal.Driver().Port()->baud, 19200);
}

TEST_F(TerminalTest, AFailedReopenClosesTheTerminalAtTheNextF7) {
  keyboard.Feed({F(7)});
  terminal.Enter();
  // The reopening looks the device up again, so it now meets a path that does not exist.
  setenv("TARN05K_COM1", TempPath("gone").c_str(), 1);
  keyboard.Feed({kEnter});
  terminal.SettingsChanged();
  // The terminal still counts as open although the driver has no port, so IsOpen() alone does not
  // prove there is a line. The next Enter() settles it by closing the window.
  EXPECT_TRUE(terminal.IsOpen());
  EXPECT_EQ(terminal.Driver().Port(), nullptr);
  keyboard.Feed({kEnter});
  terminal.Enter();
  EXPECT_FALSE(terminal.IsOpen());
  EXPECT_EQ(host.lastRow, 24);
  EXPECT_FALSE(keyboard.ranDry);
}

TEST_F(TerminalTest, ALineThatStopsWorkingIsToldOnce) {
  keyboard.Feed({F(7)});
  terminal.Enter();
  // With the master closed, reads and writes on the slave fail with EIO, whose system text ends
  // the expected message.
  pty.CloseMaster();
  keyboard.FeedText("abc");
  keyboard.Feed({F(7)});
  terminal.Enter();
  EXPECT_FALSE(keyboard.ranDry);
  const std::string told = "COM1 " + pty.SlaveName() + " stopped working: Input/output error";
  EXPECT_EQ(keyboard.promptsSeen.back().rfind(told, 0), 0u);
}

TEST_F(TerminalTest, ReopenAfterAChildProgramEntersOnlyWhenOpen) {
  EXPECT_FALSE(terminal.Reopen());
  keyboard.Feed({F(7)});
  terminal.Enter();
  pty.Send("after shell");
  // Reopen() goes back into the terminal's key loop, so it needs a key that ends it.
  keyboard.Feed({F(7)});
  EXPECT_TRUE(terminal.Reopen());
  EXPECT_NE(AreaText().find("after shell"), std::string::npos);
}

}  // namespace
}  // namespace serial_test
