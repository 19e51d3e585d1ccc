// F1 and the directory picker: the shipped help file, a missing help file,
// and the mask field of the picker.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/workbench/shell_fixture.h"
#include "textui/help_text.h"
#include "workbench/help_command.h"

namespace tarn::testing {
namespace {

using plat::Key;
namespace keys = plat::keys;

// The path is joined from adjacent string literals, so KIT_SOURCE_DIR must be defined as a quoted
// string by the build.
const std::string kShippedHelp = KIT_SOURCE_DIR "/workbench/tarn05k.hlp";

TEST(HelpFile, TheShippedFileHasTopicsThatFitTheHelpPage) {
  const tui::HelpLoadResult loaded = tui::LoadHelpFile(kShippedHelp);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  EXPECT_GE(loaded.help.topics.size(), 15u);
  // Rows 3 to 23 are 21 rows, and two columns of them hold 42 topics.
  EXPECT_LE(loaded.help.topics.size(), 42u);  // two columns of the index, rows 3..23
  for (const tui::HelpTopic& topic : loaded.help.topics) {
    EXPECT_FALSE(topic.lines.empty()) << topic.title;
    // 62 characters is the limit for a line of a topic; a failure prints the topic and the line to
    // shorten.
    for (const std::string& line : topic.lines) EXPECT_LE(line.size(), 62u) << topic.title << ": " << line;
  }
}

TEST(HelpFile, TheTrapsAndTheKeysAreExplained) {
  const tui::HelpLoadResult loaded = tui::LoadHelpFile(kShippedHelp);
  ASSERT_TRUE(loaded.ok);
  // Titles and lines are joined with newlines, so a phrase below is found only when it stands
  // whole on one line; rewrapping the help text can break this test.
  std::string all;
  for (const tui::HelpTopic& topic : loaded.help.topics) {
    all += topic.title + "\n";
    for (const std::string& line : topic.lines) all += line + "\n";
  }
  for (const char* needed : {"0-1", "first error", "$MACROEND", "INCLUDE", "RAMLOC", "^K^B", "^Q^F",
                             "Alt-F3", "F7", "zev05k * NAME.s19", "TARN05K_BOARD", "$SHELL",
                             "saved with LF and no Ctrl-Z"}) {
    EXPECT_NE(all.find(needed), std::string::npos) << needed;
  }
}

TEST(HelpFile, TheBuildPutsItNextToTarn05k) {
  // The result is compared as text, so the expected path is normalised first. The check needs a
  // build that has already put the help file into its bin directory.
  EXPECT_EQ(FindWorkbenchHelp(KIT_BINARY_DIR "/bin"),
            std::filesystem::path(KIT_BINARY_DIR "/bin/tarn05k.hlp").lexically_normal().string());
}

class HelpCommandTest : public ShellTest {};

TEST_F(HelpCommandTest, AMissingHelpFileSaysSoAndWaits) {
  // The directory does not exist, so loading fails. The 'x' shows that any key ends this message,
  // unlike those that wait for Esc.
  shell->programDir = Path("nowhere");
  keys.Feed(Key::Char('x'));
  Help(*shell);
  ASSERT_EQ(keyboard.seen.size(), 1u);
  EXPECT_EQ(SeenRow(0, 1, 1, 40), "problem with help file - hit any key ...");
}

TEST_F(HelpCommandTest, TheIndexListsTheTopicsAndEnterShowsOne) {
  std::filesystem::copy_file(kShippedHelp, Path("tarn05k.hlp"));
  // Enter opens the first topic, the first Esc returns to the index and the second leaves it.
  // Snapshot 0 therefore shows the index and snapshot 1 the topic page.
  keys.Feed({keys::kEnter, keys::kEsc, keys::kEsc});
  Help(*shell);
  ASSERT_EQ(keyboard.seen.size(), 3u);
  EXPECT_NE(SeenRow(0, 4).find("Getting started"), std::string::npos);
  EXPECT_NE(SeenRow(1, 2).find(" Getting started "), std::string::npos);  // the page's title
  EXPECT_NE(SeenRow(1, 3).find("TARN05K is an editor"), std::string::npos);
  EXPECT_EQ(Row(4), std::string(80, ' '));  // all gone again
}

TEST_F(HelpCommandTest, EscInTheDirectoryMaskChangesNothing) {
  keys.Feed(keys::kEsc);
  EXPECT_FALSE(DirectoryPicker(*shell));
  EXPECT_NE(SeenRow(0, 10, 20, 21).find(" Directory "), std::string::npos);
  // The field is 18 columns wide and starts with the mask "*.asm", padded with blanks.
  EXPECT_EQ(SeenRow(0, 11, 21, 18), "*.asm             ");
  EXPECT_EQ(editor.closes, 0);
  EXPECT_EQ(shell->startName, "");
}

TEST_F(HelpCommandTest, AChosenFileBecomesTheStartNameAfterTheWindowCloses) {
  Write("one.asm", "");
  Write("two.txt", "");
  keys.Feed({keys::kEnter, keys::kDown, keys::kEnter});  // the mask *.asm; past ".." to the file
  EXPECT_TRUE(DirectoryPicker(*shell));
  EXPECT_EQ(editor.closes, 1);
  EXPECT_EQ(std::filesystem::path(shell->startName).filename(), "one.asm");
}

TEST_F(HelpCommandTest, KeepingTheWindowOpenKeepsTheStartName) {
  Write("one.asm", "");
  // A file is chosen just as in the test before, but the window refuses to close, so the choice is
  // dropped and the picker reports false.
  editor.keepOnClose = true;
  keys.Feed({keys::kEnter, keys::kDown, keys::kEnter});
  EXPECT_FALSE(DirectoryPicker(*shell));
  EXPECT_EQ(shell->startName, "");
}

}  // namespace
}  // namespace tarn::testing
