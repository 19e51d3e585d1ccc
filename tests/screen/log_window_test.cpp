// The F6 log window: the file question, the date line, the typed lines,
// and a file that outlives the session.
#include <sys/stat.h>

#include "screen/log_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_backend.h"
#include "screen_fixture.h"

namespace zev::testing {
namespace {

namespace keys = plat::keys;
using plat::Key;

// Hour, minute and second are all single digits, so any padding with zeros would change the
// header. The last number does not appear in it.
constexpr plat::DateTime kWhen{2026, 12, 22, 9, 5, 2, 2};
// Must match LogHeaderLine(kWhen) plus a newline, leading blank included; most file checks below
// are built on it.
const std::string kHeader = " file accessed on 12-22-2026   9:5:2\n";
constexpr std::uint8_t kTextAttr = 0x07;

TEST(LogHeader, NumbersWithoutLeadingZeros) {
  struct Case {
    plat::DateTime when;
    const char* line;
  };
  // Together the cases cover one-digit and two-digit values in each place, and a zero that must
  // print as "0" rather than vanish.
  const std::vector<Case> cases{
      {kWhen, " file accessed on 12-22-2026   9:5:2"},
      {{2027, 1, 3, 23, 59, 0, 0}, " file accessed on 1-3-2027   23:59:0"},
      {{2026, 10, 10, 0, 0, 10, 0}, " file accessed on 10-10-2026   0:0:10"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogHeaderLine(c.when), c.line);
}

class LogWindowTest : public ::testing::Test {
 protected:
  LogWindowTest() {
    clock.SetDateTime(kWhen);
    // Esc on an empty queue ends the log window, so a test need not feed it. It also means that a
    // question the test did not expect is answered with Esc.
    keyboard.dry = keys::kEsc;
  }
  // Feeds the text and keys, then runs the window until Esc.
  std::string Run(std::vector<std::string> typed) {
    // "<Esc>" stands for the key itself and gets no Enter after it. Every other string is typed
    // and entered, so an empty string is a bare Enter.
    for (const std::string& text : typed) {
      if (text == "<Esc>") {
        keyboard.Feed({keys::kEsc});
        continue;
      }
      keyboard.FeedText(text);
      keyboard.Feed({keys::kEnter});
    }
    // The result is the error text, empty when there is nothing to report.
    return log.Run(screen, keyboard, 0x70);
  }

  ScreenTempFolder folder;
  plat::MemoryDisplay display;
  plat::Screen screen{display};
  RecordingKeyboard keyboard{display};
  plat::FakeClock clock;
  // Declared last because it takes the clock and the folder's path, which must already be built.
  LogWindow log{clock, folder.path()};
};

TEST_F(LogWindowTest, FirstUseWritesTheDateLineThenTheTypedLines) {
  EXPECT_EQ(Run({"debug.log", "first note", "second note"}), "");
  EXPECT_TRUE(log.IsOpen());
  // The file is read while the log is still open, so each line has to reach the disk as it is
  // entered and not only at Close.
  EXPECT_EQ(folder.ReadFile("debug.log"), kHeader + "first note\nsecond note\n");
  // Each entered line moves up; the hint stays on top.
  const plat::CellGrid& last = keyboard.views.back();
  // The last picture is taken at the empty prompt after the second note: the notes have moved up
  // to rows 22 and 23, and row 24 waits for input.
  EXPECT_EQ(TextOf(last, 20, 25, 32), "<CR> to add line, <ESC> to leave");
  EXPECT_EQ(TextOf(last, 22, 2, 11), ">first note");
  EXPECT_EQ(TextOf(last, 23, 2, 12), ">second note");
  EXPECT_EQ(TextOf(last, 24, 2, 2), "> ");
}

TEST_F(LogWindowTest, FirstQuestionInTheWindowsOwnColours) {
  Run({"<Esc>"});
  // The first picture shows the question before any key has been taken.
  const plat::CellGrid& asked = keyboard.views.front();
  // "Filename or <ESC>" centred in 77 characters from the window's first column.
  EXPECT_EQ(TextOf(asked, 24, 2, 77), std::string(30, ' ') + "Filename or <ESC>" + std::string(30, ' '));
  // The title has 17 characters, so (77 - 17) / 2 = 30 blanks stand on each side. Starting from
  // column 2, its first letter falls on column 32, index 31 here.
  EXPECT_EQ(asked[23 * 80 + 31].attr, 0x70);
  EXPECT_EQ(TextOf(asked, 20, 2, 15), "File to open > ");
  EXPECT_EQ(asked[19 * 80 + 1].attr, kTextAttr);
  // Frame and the cleared inside in $0F.
  EXPECT_EQ(asked[18 * 80].attr, 0x0F);
  EXPECT_EQ(asked[21 * 80 + 40].attr, 0x0F);
}

TEST_F(LogWindowTest, SecondUseAddsToTheSameFileWithoutAHeader) {
  const plat::CellGrid before = screen.Cells();
  Run({"debug.log", "one", "two"});
  EXPECT_EQ(screen.Cells(), before);  // the DEBUG window comes back
  // Shown again as it was left, the lines typed before still in view.
  const std::size_t firstView = keyboard.views.size();
  // No name is fed, since the file is still open from the first run. If the window asked again,
  // "three" would become a file name.
  Run({"three"});
  EXPECT_EQ(TextOf(keyboard.views[firstView], 22, 2, 4), ">one");
  EXPECT_EQ(TextOf(keyboard.views[firstView], 23, 2, 4), ">two");
  EXPECT_EQ(screen.Cells(), before);
  // Closing must not add anything: the header stands once, above the lines of both runs.
  log.Close();
  EXPECT_EQ(folder.ReadFile("debug.log"), kHeader + "one\ntwo\nthree\n");
}

TEST_F(LogWindowTest, ExistingFileIsAppendedRewrittenOrLeftForANewName) {
  struct Case {
    const char* choice;
    std::string expectOld;
    std::string expectOther;
  };
  // Append puts a new header after the old text, rewrite drops the old text, and N asks for
  // another name. Both letter cases are used, as either must be accepted.
  const std::vector<Case> cases{
      {"a", "old\n" + kHeader + "note\n", ""},
      {"R", kHeader + "note\n", ""},
      {"n", "old\n", kHeader + "note\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // Every case starts from the same state, since the one before may have changed old.log or made
    // other.log.
    folder.WriteFile("old.log", "old\n");
    std::filesystem::remove(folder.path() / "other.log");
    LogWindow fresh{clock, folder.path()};
    // Keys other than A, R and N are not an answer.
    keyboard.FeedText("old.log");
    // The x and the Down must be passed over without choosing anything or ending the question.
    keyboard.Feed({keys::kEnter, Key::Char('x'), keys::kDown, Key::Char(static_cast<std::uint8_t>(c.choice[0]))});
    if (c.choice[0] == 'n') {
      keyboard.FeedText("other.log");
      keyboard.Feed({keys::kEnter});
    }
    keyboard.FeedText("note");
    keyboard.Feed({keys::kEnter});
    EXPECT_EQ(fresh.Run(screen, keyboard, 0x70), "");
    fresh.Close();
    EXPECT_EQ(folder.ReadFile("old.log"), c.expectOld);
    // Where no other.log was made, this relies on ReadFile giving an empty string for a missing
    // file.
    EXPECT_EQ(folder.ReadFile("other.log"), c.expectOther);
  }
}

TEST_F(LogWindowTest, EscOrAnEmptyNameCreatesNothing) {
  for (const std::vector<std::string>& typed :
       {std::vector<std::string>{"<Esc>"}, std::vector<std::string>{""}}) {
    // Both inputs go through the same LogWindow, so giving up once must leave it ready to ask
    // again.
    EXPECT_EQ(Run(typed), "");
    EXPECT_FALSE(log.IsOpen());
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(LogWindowTest, FileThatCannotBeMadeIsReported) {
  // The parent folder is missing, and the log does not create folders.
  const std::string error = Run({"no/such/folder/x.log"});
  EXPECT_NE(error.find("Cannot open log file"), std::string::npos) << error;
  EXPECT_FALSE(log.IsOpen());
}

TEST_F(LogWindowTest, AFifoNobodyReadsIsRefusedInsteadOfWaitedFor) {
  // Opening a FIFO for writing normally blocks until somebody opens it for reading, which here
  // would hang the test. ASSERT, because without the pipe the name would just create an ordinary
  // file.
  ASSERT_EQ(::mkfifo((folder.path() / "pipe.log").c_str(), 0600), 0);
  // The pipe already exists, so the append, rewrite or new name question comes first and R answers
  // it.
  const std::string error = Run({"pipe.log", "R"});
  EXPECT_NE(error.find("Cannot open log file"), std::string::npos) << error;
  EXPECT_FALSE(log.IsOpen());
}

class LogWindowOnScreen : public ScreenFixture {};

TEST_F(LogWindowOnScreen, LogFileHoldsItsLinesAfterQuit) {
  // Set before F6 opens the file, as the header takes its time from this clock.
  clock.SetDateTime(kWhen);
  Start();
  keyboard.Feed(keys::F(6));
  keyboard.FeedText("session.log");
  keyboard.Feed(keys::kEnter);
  keyboard.FeedText("stepped to the loop");
  keyboard.Feed({keys::kEnter, keys::kEsc});
  Keys({});
  // From code browse, F6 goes straight to the ">" prompt.
  keyboard.Feed({keys::F(2), keys::F(6)});
  keyboard.FeedText("seen from code browse");
  // Esc leaves the log window, and F1 then ends code browse, so that QUIT is typed at the command
  // prompt.
  keyboard.Feed({keys::kEnter, keys::kEsc, keys::F(1)});
  Keys({});
  Type({"QUIT"});
  session.Finish();
  EXPECT_FALSE(session.Log().IsOpen());
  // One header for both visits shows that the second one went on with the open file.
  EXPECT_EQ(folder.ReadFile("session.log"), kHeader + "stepped to the loop\nseen from code browse\n");
}

TEST_F(LogWindowOnScreen, FailureIsShownInTheDebugWindow) {
  Start();
  keyboard.Feed(keys::F(6));
  keyboard.FeedText("missing/dir/a.log");
  keyboard.Feed(keys::kEnter);
  Keys({});
  // The error text Run returns ends up as a line in the DEBUG window when F6 was pressed at the
  // prompt.
  EXPECT_TRUE(DebugShows("Cannot open log file")) << LastDebugRow();
}

}  // namespace
}  // namespace zev::testing
