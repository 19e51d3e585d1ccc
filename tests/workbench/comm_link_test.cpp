// The serial terminal inside the workbench: F7 through the shell, the Comm
// settings reaching the port (reopened only while the terminal is open),
// the one-window rule and the editor's scroll keys.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/serial/pty_pair.h"
#include "tests/workbench/shell_fixture.h"
#include "workbench/comm_link.h"
#include "workbench/menu_items.h"
#include "workbench/workbench_commands.h"

namespace tarn::testing {
namespace {

namespace keys = plat::keys;

// A pty pair plays the serial line, and TARN05K_COM1 directs port 1 to its slave end. The shell
// needs the link when it is built and the link needs the shell, so the circle is closed by Attach,
// which must come before any command is run.
class CommLinkTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(pty.Ok());
    setenv("TARN05K_COM1", pty.SlaveName().c_str(), 1);
    link = std::make_unique<CommLink>(editor, screen, keyboard, clock, DownloadPauses{20, 200});
    commShell = std::make_unique<tarn::Shell>(screen, keyboard, clock, handOver, console, editor, *link);
    link->Attach(*commShell);
    workbench = std::make_unique<Workbench>(*commShell);
  }
  void TearDown() override {
    // Members are destroyed in reverse order, which would end commShell before the link. Resetting
    // the link first lets it go while the shell it is attached to, the screen and the editor still
    // exist.
    link.reset();
    unsetenv("TARN05K_COM1");
    ShellTest::TearDown();
  }
  // Null while the port is closed, so tests assert on it before they read a field.
  const serial::SerialPort* Port() { return link->Terminal().Driver().Port(); }

  serial_test::PtyPair pty;
  std::unique_ptr<CommLink> link;
  std::unique_ptr<tarn::Shell> commShell;
  std::unique_ptr<Workbench> workbench;
};

TEST_F(CommLinkTest, F7OpensTheTerminalWithTheCommSettingsAndF7GoesBack) {
  commShell->settings.line = LineSettings{1, 2400, 'E', 7, 2};
  // This F7 is read inside the terminal and returns to the editor. The terminal stays open, which
  // is why the port can still be examined afterwards.
  keys.Feed(keys::F(7));
  workbench->WorkbenchCommand(kCodeTerminal);
  ASSERT_TRUE(link->IsOpen());
  ASSERT_NE(Port(), nullptr);
  EXPECT_EQ(Port()->baud, 2400);
  EXPECT_EQ(Port()->parity, 'E');
  EXPECT_EQ(Port()->dataBits, 7);
  EXPECT_EQ(Port()->stopBits, 2);
  // An open terminal takes the lower part of the screen: the editor ends at row 17 and the window
  // title stands on row 19.
  EXPECT_EQ(editor.lastRow, 17);
  EXPECT_NE(SeenRow(0, 19).find(" COMM WINDOW "), std::string::npos);
  const serial::CommSettings settings = link->Settings();
  // These are the DownloadPauses given in SetUp, 20 and 200, passed on unchanged.
  EXPECT_EQ(settings.charDelayMs, 20);
  EXPECT_EQ(settings.lineDelayMs, 200);
}

TEST_F(CommLinkTest, ABaudChangeReopensAnOpenPortOnly) {
  // The rate steps from 9600 to 19200 here. With the port open, the next step wraps from 19200 to
  // 110, and the port must show the new rate at once.
  workbench->MenuAction(kMenuBaud);  // closed: the setting only
  EXPECT_EQ(commShell->settings.line.baud, 19200);
  EXPECT_EQ(Port(), nullptr);
  keys.Feed(keys::F(7));
  workbench->WorkbenchCommand(kCodeTerminal);
  ASSERT_NE(Port(), nullptr);
  EXPECT_EQ(Port()->baud, 19200);
  workbench->MenuAction(kMenuBaud);
  ASSERT_NE(Port(), nullptr);
  EXPECT_EQ(Port()->baud, 110);
  workbench->MenuAction(kMenuListing);  // not a line setting
  EXPECT_EQ(Port()->baud, 110);
}

TEST_F(CommLinkTest, TwoWindowsKeepTheTerminalClosed) {
  // No key is fed, so the Esc of the empty queue answers the message. The refusal comes before the
  // port is opened, hence the null port.
  editor.windows = 2;
  workbench->WorkbenchCommand(kCodeTerminal);
  EXPECT_FALSE(link->IsOpen());
  EXPECT_EQ(Port(), nullptr);
  EXPECT_EQ(SeenRow(0, 1, 1, 65), "Only one window may be open during communications ... hit any key");
}

TEST_F(CommLinkTest, ScrollKeysRunTheEditorsScrollCommands) {
  // Five keys go in but four commands come out, so a key without a scroll command must add nothing
  // to the list.
  for (plat::Key key : {keys::kUp, keys::kDown, keys::kPgUp, keys::kPgDn, keys::kHome}) {
    link->ScrollEditor(key);
  }
  EXPECT_EQ(editor.commands, (std::vector<int>{6, 7, 9, 8}));
}

TEST_F(CommLinkTest, AtTheEndThePortClosesAndTheEditorGetsItsRowsBack) {
  keys.Feed(keys::F(7));
  workbench->WorkbenchCommand(kCodeTerminal);
  ASSERT_TRUE(link->IsOpen());
  // Going back with F7 leaves the window and the port open; it takes Close to release the port and
  // move the editor's last row from 17 back to 24.
  link->Close();
  EXPECT_FALSE(link->IsOpen());
  EXPECT_EQ(Port(), nullptr);
  EXPECT_EQ(editor.lastRow, 24);
}

}  // namespace
}  // namespace tarn::testing
