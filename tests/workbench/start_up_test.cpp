// Start-up: the create-and-delete test on the command-line name, the keys
// that open the first window, and the banner.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "tests/workbench/shell_fixture.h"
#include "workbench/start_up.h"

namespace tarn::testing {
namespace {

namespace fs = std::filesystem;

class StartUpTest : public ShellTest {};

TEST_F(StartUpTest, AnExistingFileIsNeverTouched) {
  Write("prog.asm", "keep me\n");
  struct stat before {};
  ASSERT_EQ(stat(Path("prog.asm").c_str(), &before), 0);
  EXPECT_EQ(StartNameFor(Path("prog.asm")), Path("prog.asm"));
  struct stat after {};
  ASSERT_EQ(stat(Path("prog.asm").c_str(), &after), 0);
  EXPECT_EQ(Read("prog.asm"), "keep me\n");
  // The content alone would not show a file rewritten with the same text: that moves the
  // modification time, and deleting and remaking it can change the inode.
  EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
  EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(StartUpTest, ANewNameThatCanBeCreatedIsKeptAndLeavesNoFile) {
  EXPECT_EQ(StartNameFor("new.asm"), "new.asm");
  // The name is relative, so it is tried in the scratch folder; a file left by the create test
  // would show here.
  EXPECT_FALSE(Exists("new.asm"));
}

TEST_F(StartUpTest, AFolderOrADeviceGivesNoStartName) {
  fs::create_directory(Path("sub"));
  EXPECT_EQ(StartNameFor(Path("sub")), "");
  EXPECT_EQ(StartNameFor(Path("sub") + "/"), "");
  // Opening a FIFO for writing normally blocks until a reader comes, so a name test that simply
  // opened it could hang here.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(StartNameFor(Path("pipe")), "");
}

TEST_F(StartUpTest, ANameThatCannotBeCreatedGivesNoStartName) {
  EXPECT_EQ(StartNameFor(Path("missing/folder/prog.asm")), "");
  fs::create_directory(Path("locked"));
  // Read and execute without write: names in the folder can be looked up, but an ordinary user can
  // create none.
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  // As root the folder is still writable: the test then only shows the file is gone.
  const std::string name = StartNameFor(Path("locked/prog.asm"));
  EXPECT_FALSE(Exists("locked/prog.asm"));
  if (geteuid() != 0) {
    EXPECT_EQ(name, "");
  }
  fs::permissions(Path("locked"), fs::perms::owner_all);
  EXPECT_EQ(StartNameFor(""), "");
}

TEST_F(StartUpTest, OpeningKeysFeedTheAddWindowPrompt) {
  // The length is given because the first byte is NUL, which would end a plain C string at once.
  const std::string add("\0\x6a", 2);  // Alt-F3
  EXPECT_EQ(OpeningKeys(add, "prog.asm"), add + "prog.asm\r");
  EXPECT_EQ(OpeningKeys(add, ""), add + "Noname.asm\r");
  // A name with * or ? is not typed; the prompt gets the carriage return alone.
  EXPECT_EQ(OpeningKeys(add, "*.ASM"), add + "\r");
  EXPECT_EQ(OpeningKeys(add, "pr?g.asm"), add + "\r");
}

TEST_F(StartUpTest, NamesBelowTheCurrentFolderAreGivenFromHere) {
  EXPECT_EQ(NameFromHere(Path("prog.asm")), "prog.asm");
  EXPECT_EQ(NameFromHere(Path("src/prog.asm")), "src/prog.asm");
  // An absolute path outside the current folder has no shorter form here and stays whole.
  EXPECT_EQ(NameFromHere("/elsewhere/prog.asm"), "/elsewhere/prog.asm");
  EXPECT_EQ(NameFromHere("prog.asm"), "prog.asm");
  EXPECT_EQ(NameFromHere(""), "");
}

TEST_F(StartUpTest, TheBannerWaitsAtLeastOneAndAHalfSecondsThenForAKey) {
  const plat::SavedRect before = screen.Save(plat::kFullScreen);
  // The key is queued before the banner starts, yet the clock must still reach 1500 ms: a waiting
  // key does not cut the delay short.
  keys.Feed(plat::keys::F(1));
  ShowBanner(*shell);
  ASSERT_EQ(keyboard.seen.size(), 1u);
  EXPECT_EQ(clock.NowMs(), 1500);
  EXPECT_NE(SeenRow(0, 6, 20, 41).find(" TARN05K "), std::string::npos);
  EXPECT_EQ(SeenRow(0, 8, 22, 36), " TARN05K - The Integrated Assembler ");
  EXPECT_EQ(SeenRow(0, 9, 22, 36), "           Version 3.02             ");
  EXPECT_EQ(SeenRow(0, 20, 22, 27), "            hit any key ...");
  // Column 34 is the 'h' of "hit", after 12 blanks from column 22; its attribute has the top bit
  // set, unlike the title's.
  EXPECT_EQ(SeenAttr(0, 20, 34) & 0x80, 0x80);
  EXPECT_EQ(SeenAttr(0, 8, 22) & 0x80, 0);
  // The banner puts back the cells it covered, and the key that ends it is taken from the queue.
  EXPECT_EQ(screen.Save(plat::kFullScreen).cells, before.cells);
  EXPECT_EQ(keys.Waiting(), 0u);
}

}  // namespace
}  // namespace tarn::testing
