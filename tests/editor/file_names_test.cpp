/*
 * Checks how a typed name becomes a full path: blanks around it are cut, a relative name is joined
 * to the given folder, and the default extension is added only when asked for and when the last
 * path part has none. A folder that exists on disk gets no extension, so one test builds a real
 * one under /tmp. The last test covers backup names and the recognition of the unnamed text by its
 * base name, in either case.
 */
#include "editor/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace tarn {
namespace {

TEST(NormaliseFileNameTest, NamesKeepTheirCaseAndLengthAndBecomeFullPaths) {
  struct Case {
    const char* typed;
    bool addExtension;
    const char* expected;
  };
  // Only the last path part decides about the extension: the dot in dir.d does not count, and the
  // leading dot of .hidden starts a name. A blank answer stays empty instead of turning into the
  // folder itself.
  const Case cases[] = {
      {"prog", true, "/work/src/prog.asm"},
      {"  Prog.S  ", true, "/work/src/Prog.S"},
      {"averyveryverylongname.source", true, "/work/src/averyveryverylongname.source"},
      {"sub/Main.ASM", true, "/work/src/sub/Main.ASM"},
      {"../lib/io", true, "/work/lib/io.asm"},
      {"/abs/path/x.inc", true, "/abs/path/x.inc"},
      {"~/prog", true, "/work/src/~/prog.asm"},  // the shell expands ~, not the editor
      {"my prog", true, "/work/src/my prog.asm"},
      {"prog", false, "/work/src/prog"},
      {".hidden", true, "/work/src/.hidden.asm"},
      {"dir.d/prog", true, "/work/src/dir.d/prog.asm"},
      {"", true, ""},
      {"   ", true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormaliseFileName(c.typed, c.addExtension, "asm", "/work/src"), c.expected) << c.typed;
}

TEST(NormaliseFileNameTest, TheDefaultExtensionKeepsTheCaseItIsStoredIn) {
  EXPECT_EQ(NormaliseFileName("prog", true, "S05", "/w"), "/w/prog.S05");
}

TEST(NormaliseFileNameTest, AFolderGetsNoExtension) {
  char pattern[] = "/tmp/names_test_XXXXXX";
  // mkdtemp writes the final name over the X's, so the pattern must be a writable array and is
  // copied only after the call.
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  std::filesystem::create_directory(folder + "/sub");
  EXPECT_EQ(NormaliseFileName("sub", true, "asm", folder), folder + "/sub");
  EXPECT_EQ(NormaliseFileName("sub/", true, "asm", folder), folder + "/sub/");
  EXPECT_EQ(NormaliseFileName("sub/..", true, "asm", folder), folder);
  EXPECT_EQ(NormaliseFileName("nosuch", true, "asm", folder), folder + "/nosuch.asm");
  std::filesystem::remove_all(folder);
}

TEST(FileNamesTest, BackupNamesAndTheUnnamedText) {
  EXPECT_EQ(BackupName("/w/prog.asm"), "/w/prog.BAK");
  EXPECT_EQ(BackupName("/w/Prog"), "/w/Prog.BAK");
  EXPECT_EQ(BackupName("/w.d/Prog"), "/w.d/Prog.BAK");
  // Only the last extension gives way to BAK; a.b.c keeps its .b.
  EXPECT_EQ(BackupName("/w/a.b.c"), "/w/a.b.BAK");
  EXPECT_EQ(BackupName("/w/.hidden"), "/w/.hidden.BAK");
  EXPECT_TRUE(IsUnnamed("NONAME.ASM"));
  EXPECT_TRUE(IsUnnamed("/w/Noname.asm"));
  EXPECT_FALSE(IsUnnamed("/w/NONAME.ASM.x"));
  EXPECT_FALSE(IsUnnamed("/w/prog.asm"));
}

}  // namespace
}  // namespace tarn
