// F6 in the terminal: the file prompt, the bytes sent with their pauses,
// the local copy, Ctrl-Z, and the messages.
#include <gtest/gtest.h>

#include <thread>

#include "terminal_fixture.h"

namespace serial_test {
namespace {

using namespace plat::keys;

class DownloadTest : public TerminalTest {
 protected:
  // F6, the name, Enter, then back to the editor.
  void Download(const std::string& name) {
    keyboard.Feed({F(6)});
    keyboard.FeedText(name);
    keyboard.Feed({kEnter, F(7)});
    terminal.Enter();
  }
};

TEST_F(DownloadTest, TheFileGoesOutUpToCtrlZWithItsPausesAndALocalCopy) {
  const std::string path = WriteFile("prog.s19", "S1\tAB\r\nS9\r\n\x1aNOT SENT");
  pty.Send("echo before the download");
  const int64_t start = clock.NowMs();
  Download(path);
  EXPECT_FALSE(keyboard.ranDry);
  EXPECT_EQ(pty.Receive(11), "S1\tAB\r\nS9\r\n");
  EXPECT_EQ(pty.Receive(1, 50), "");
  // 11 bytes at CharDelay 15 ms, two LFs at LineDelay 100 ms more.
  EXPECT_EQ(clock.NowMs() - start, 11 * 15 + 2 * 100);
  const std::string area = AreaText();
  EXPECT_NE(area.find("File to download : "), std::string::npos);
  EXPECT_NE(area.find("S1\tAB\nS9\n"), std::string::npos);
  EXPECT_EQ(area.find("echo"), std::string::npos);
  EXPECT_EQ(area.find("NOT SENT"), std::string::npos);
}

// With the default pauses a 1000-byte file of 40 lines takes at least
// 1000 x 15 ms + 40 x 100 ms.
TEST_F(DownloadTest, TheDefaultPausesAddUpAsStated) {
  std::string text;
  for (int line = 0; line < 40; ++line) text += std::string(23, 'a' + line % 26) + "\r\n";
  ASSERT_EQ(text.size(), 1000u);
  const std::string path = WriteFile("forty.asm", text);
  const int64_t start = clock.NowMs();
  std::string got;
  std::thread board([&] { got = pty.Receive(text.size(), 2000); });
  Download(path);
  board.join();
  EXPECT_EQ(got, text);
  EXPECT_EQ(clock.NowMs() - start, 19000);
}

TEST_F(DownloadTest, AMegabyteWithoutPausesArrivesCompleteAndInOrder) {
  host.settings.charDelayMs = 0;
  host.settings.lineDelayMs = 0;
  std::string text;
  text.reserve(1 << 20);
  for (int i = 0; text.size() < (1u << 20); ++i) {
    text += "S1" + std::to_string(i) + "\t";
    for (int j = 0; j < 40 && text.size() < (1u << 20); ++j) {
      const char c = static_cast<char>((i * 31 + j * 7) % 256);
      text.push_back(c == 0x1A ? 'Z' : c);
    }
    text += "\r\n";
  }
  text.resize(1 << 20);
  const std::string path = WriteFile("big.bin", text);
  std::string got;
  std::thread board([&] { got = pty.Receive(text.size(), 5000); });
  Download(path);
  board.join();
  EXPECT_EQ(got.size(), text.size());
  EXPECT_TRUE(got == text) << "first difference at "
                           << std::mismatch(got.begin(), got.end(), text.begin()).first -
                                  got.begin();
  EXPECT_FALSE(keyboard.ranDry);
}

TEST_F(DownloadTest, AMissingFileIsNamedInTheArea) {
  struct Case {
    std::string typed;
    std::string line;
  } cases[] = {
      {"nosuch.s19", "File not found : nosuch.s19"},
      {"", "File not found :"},
      {"/", "File not found : /"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Download(c.typed);
    EXPECT_NE(AreaText().find(c.line + "\n"), std::string::npos) << AreaText();
    // The 18 blanks after the name are there to clear what stood on the row.
    EXPECT_EQ(pty.Receive(1, 20), "");
    keyboard.Feed({F(10)});
    terminal.Enter();
  }
}

TEST_F(DownloadTest, EscAtThePromptSendsNothing) {
  WriteFile("x.s19", "data");
  keyboard.Feed({F(6)});
  keyboard.FeedText("x.s19");
  keyboard.Feed({kEsc, F(7)});
  terminal.Enter();
  EXPECT_FALSE(keyboard.ranDry);
  EXPECT_EQ(pty.Receive(1, 50), "");
  EXPECT_EQ(AreaText().find("File not found"), std::string::npos);
}

// A board that stops reading would hold a download for ever: Esc stops
// it, and keys typed meanwhile are not lost.
TEST_F(DownloadTest, EscStopsADownloadAndOtherKeysWaitTheirTurn) {
  host.settings.charDelayMs = 0;
  host.settings.lineDelayMs = 0;
  const std::string path = WriteFile("long.s19", std::string(100000, 'x'));
  keyboard.Feed({F(6)});
  keyboard.FeedText(path);
  keyboard.Feed({kEnter, plat::Key::Char('A'), kEsc, plat::Key::Char('B'), F(7)});
  terminal.Enter();
  EXPECT_FALSE(keyboard.ranDry);
  const std::string got = pty.Receive(200000, 200);
  ASSERT_GE(got.size(), 3u);
  EXPECT_LT(got.size(), 1000u);
  EXPECT_EQ(got.substr(got.size() - 2), "AB");
  EXPECT_EQ(got.find_first_not_of('x'), got.size() - 2);
}

}  // namespace
}  // namespace serial_test
