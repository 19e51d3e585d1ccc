/*
 * Checks wildcard matching, folder listing and the file picker against a small real folder tree.
 * The fixture builds the tree and makes it the current folder, because the masks and the names
 * that come back are relative to it. A test queues its keys first, then the picker runs on them
 * until a file is chosen, Esc is read or the folder proves bad. The current folder belongs to the
 * whole process, so it is put back after each test.
 */
#include "textui/dir_picker.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "tests/textui/widget_fixture.h"

namespace tui {
namespace {

namespace fs = std::filesystem;
using plat::Key;
namespace keys = plat::keys;

TEST(MatchesMask, WildcardsAndCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  // "*abd" on "abcabd" needs a second try: "ab" fits at the start but "c" is not "d", so the star
  // has to grow to "abc". "prog.asm.bak" fails because a mask must cover the whole name.
  for (const Case& c : {Case{"prog.asm", "*.asm", true},    Case{"PROG.ASM", "*.asm", true},
                        Case{"prog.asm.bak", "*.asm", false}, Case{"prog.s19", "*.asm", false},
                        Case{"a.asm", "?.asm", true},       Case{"ab.asm", "?.asm", false},
                        Case{"x", "*", true},               Case{"", "*", true},
                        Case{"t1.inc", "t*.i?c", true},
                        // A name without a dot has an empty extension.
                        Case{"makefile", "*.*", true},      Case{"prog.asm", "*.*", true},
                        Case{"makefile", "*.", true},       Case{"prog.asm", "*.", false},
                        Case{"makefile", "m*.", true},      Case{"makefile", "*.asm", false},
                        Case{"abcabd", "*abd", true},       Case{"abc", "abcd", false}}) {
    EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
  }
}

// A small folder: two sources, an object file, a sub-folder with one source
// and a hidden folder.
class DirPickerTest : public WidgetTest {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("kit_dir_picker_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, which would show up in
    // the listings.
    fs::remove_all(root);
    // Folders come first, since a stream does not create the missing folder of "lib/io.asm".
    fs::create_directories(root / "lib");
    fs::create_directories(root / ".git");
    for (const char* name : {"main.asm", "BOOT.ASM", "main.s19", "lib/io.asm", ".hidden.asm"}) {
      std::ofstream(root / name) << "x\n";
    }
    saved = fs::current_path();
    fs::current_path(root);
  }
  void TearDown() override {
    // Leave the tree before deleting it, or the next test would start in a folder that no longer
    // exists.
    fs::current_path(saved);
    fs::remove_all(root);
  }
  DirPickResult Pick(const std::string& mask, std::initializer_list<Key> keys) {
    // The picker returns only when it is done, so its keys must be waiting before the call.
    keyboard.Feed(keys);
    return PickFileName(screen, keyboard, mask);
  }
  fs::path root;
  fs::path saved;
};

TEST_F(DirPickerTest, ListsFoldersFirstThenMatchingFiles) {
  std::vector<DirEntry> entries = ListFolder("", "*.asm");
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.name + (entry.folder ? "/" : ""));
  // "lib/" is listed although it does not fit "*.asm": the mask filters files, not visible
  // folders. "main.s19" fails the mask and ".hidden.asm" is left out as hidden.
  EXPECT_EQ(names, (std::vector<std::string>{"../", "lib/", "BOOT.ASM", "main.asm"}));
  // A missing folder gives an empty list, without even "..".
  EXPECT_TRUE(ListFolder("no-such-folder", "*").empty());
  // Hidden files and folders only when the mask asks for them.
  names.clear();
  for (const DirEntry& entry : ListFolder("", ".*")) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"..", ".git", "lib", ".hidden.asm"}));
  // The root has no parent to go up to.
  EXPECT_EQ(ListFolder("/", "*").front().name == "..", false);
}

TEST_F(DirPickerTest, ChoosesAFile) {
  DirPickResult result = Pick("*.asm", {keys::kEnd, keys::kEnter});
  EXPECT_EQ(result.status, DirPickStatus::kChosen);
  EXPECT_EQ(result.name, "main.asm");
}

TEST_F(DirPickerTest, WalksIntoAFolderAndBackUp) {
  // .. lib/ BOOT.ASM main.asm: Down to lib/, Enter; inside: .. io.asm.
  DirPickResult into = Pick("*.asm", {keys::kDown, keys::kEnter, keys::kEnd, keys::kEnter});
  EXPECT_EQ(into.status, DirPickStatus::kChosen);
  EXPECT_EQ(into.name, "lib/io.asm");
  // Home selects "..", and Enter lists the parent with the same "*.asm". The name comes back as
  // plain "main.asm", with no trace of the way through lib.
  DirPickResult back = Pick("lib/*.asm", {keys::kHome, keys::kEnter, keys::kEnd, keys::kEnter});
  EXPECT_EQ(back.name, "main.asm");
}

TEST_F(DirPickerTest, AMaskNamingAFolderListsAllOfIt) {
  DirPickResult result = Pick("lib", {keys::kEnd, keys::kEnter});
  EXPECT_EQ(result.name, "lib/io.asm");
}

TEST_F(DirPickerTest, EscAndBadFolders) {
  plat::CellGrid before = screen.Cells();
  EXPECT_EQ(Pick("*.asm", {keys::kEsc}).status, DirPickStatus::kEscaped);
  EXPECT_EQ(screen.Cells(), before);
  // No keys are queued here, so the picker must refuse the folder before it reads one; the count
  // of reads past the end proves it.
  EXPECT_EQ(Pick("nowhere/*.asm", {}).status, DirPickStatus::kBadFolder);
  EXPECT_EQ(keyboard.ReadsPastEnd(), 0);
}

TEST_F(DirPickerTest, HeaderShowsWhatIsListed) {
  // A single Esc is enough: the picture in seen[0] is taken when the picker asks for its first
  // key, with the list already drawn.
  keyboard.Feed(keys::kEsc);
  PickFileName(screen, watching, "lib/*.asm", DirPickerOptions{});
  ASSERT_FALSE(watching.seen.empty());
  EXPECT_NE(SeenText(watching.seen[0], 3, 1, 40).find(" lib/*.asm "), std::string::npos);
  EXPECT_EQ(SeenText(watching.seen[0], 5, 2, 8), " io.asm ");
}

}  // namespace
}  // namespace tui
