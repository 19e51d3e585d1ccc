// The object, listing and map files as written to disk, checked with the
// srecord tools where they apply.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "workbench/batch_files.h"

namespace tarn {
namespace {

namespace fs = std::filesystem;

// Owns one temporary folder. The destructor removes it with its contents, also when an ASSERT
// returns early, and ignores errors because an exception must not leave a destructor.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "objfiles-XXXXXX").string();
    // mkdtemp writes the chosen letters over the six X's in the buffer it is given, so pattern has
    // to be a mutable string.
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The shell gives 127 for a command it cannot find, so a machine without the srecord tools fails
// these tests; -1 means that the shell was killed by a signal or not started.
int RunTool(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr std::array<uint8_t, 256> kNoCycles{};

// The clock is fixed at 2026-01-02 03:04, which is what lets ListingAndMapOnDisk compare the whole
// heading.
DiskOutputOpener MakeOpener() {
  return DiskOutputOpener({[] { return ListingClockTime{2026, 1, 2, 3, 4}; }, 8, kNoCycles});
}

// A program shape with every kind of record cut: full records, ORG, DS and
// a short last record.
void WriteProgram(ObjectOutput& object) {
  // With no SetAddress first, the bytes start at 0x0200. 37 bytes make two records of 16 and one
  // of 5; the largest value is 36 * 7 = 252, so none wraps.
  for (int i = 0; i < 37; ++i) object.EmitByte(static_cast<uint8_t>(i * 7));
  object.SetAddress(0x0300);
  for (int i = 0; i < 5; ++i) object.EmitByte(static_cast<uint8_t>(0xF0 + i));
  object.SkipAddress(3);
  object.EmitByte(0x9D);
  object.SetAddress(0x03FE);
  object.EmitByte(0x02);
  object.EmitByte(0x00);
}

TEST(OutputFileNameTest, ReplacesOrAddsTheLowerCaseExtension) {
  struct Case {
    const char* source;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"prog.asm", "s19", "prog.s19"},
      {"/work/TEST.ASM", "lst", "/work/TEST.lst"},
      {"noext", "map", "noext.map"},
      {"dir.v2/prog", "hex", "dir.v2/prog.hex"},
      {"two.dots.asm", "map", "two.dots.map"},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputFileName(c.source, c.extension), c.expected) << c.source;
}

TEST(ObjectFilesTest, BothFormatsPassTheSrecordToolsAndHoldTheSameBytes) {
  ScratchFolder folder;
  const std::string source = folder / "prog.asm";
  DiskOutputOpener opener = MakeOpener();
  for (const bool hex : {false, true}) {
    auto object = opener.OpenObject(source, hex);
    ASSERT_NE(object, nullptr);
    WriteProgram(*object);
    ASSERT_TRUE(object->Finish());
  }
  const std::string s19 = folder / "prog.s19";
  const std::string ihx = folder / "prog.hex";
  EXPECT_EQ(RunTool("srec_info '" + s19 + "'"), 0);
  EXPECT_EQ(RunTool("srec_info '" + ihx + "' -intel"), 0);
  // srec_cmp compares bytes by address, so the two files may split their records differently and
  // still be equal.
  EXPECT_EQ(RunTool("srec_cmp '" + s19 + "' '" + ihx + "' -intel"), 0);
  // Our bytes at our addresses: the outside tool writes the same image back.
  const std::string again = folder / "again.s19";
  ASSERT_EQ(RunTool("srec_cat '" + ihx + "' -intel -o '" + again + "' -motorola -address-length=2"), 0);
  EXPECT_EQ(RunTool("srec_cmp '" + s19 + "' '" + again + "'"), 0);
  const std::string text = ReadFile(s19);
  EXPECT_EQ(text.substr(text.size() - 12), "S9030000FC\r\n");
  EXPECT_EQ(ReadFile(ihx).substr(0, 9), ":10020000");
}

TEST(ObjectFilesTest, AFileThatCannotBeCreatedGivesNoWriter) {
  DiskOutputOpener opener = MakeOpener();
  const std::string source = "/nonexistent-folder/prog.asm";
  EXPECT_EQ(opener.OpenObject(source, false), nullptr);
  EXPECT_EQ(opener.OpenListing(source, false), nullptr);
  EXPECT_EQ(opener.OpenMap(source), nullptr);
}

TEST(ObjectFilesTest, AnOutputNeverReplacesItsOwnSource) {
  ScratchFolder folder;
  DiskOutputOpener opener = MakeOpener();
  const std::string names[] = {"prog.s19", "prog.hex", "prog.lst", "prog.map"};
  for (const std::string& name : names) {
    const std::string source = folder / name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // an opener looks at the file.
    std::ofstream(source) << " NOP\n";
  }
  EXPECT_EQ(opener.OpenObject(folder / "prog.s19", false), nullptr);
  EXPECT_EQ(opener.OpenObject(folder / "prog.hex", true), nullptr);
  EXPECT_EQ(opener.OpenListing(folder / "prog.lst", false), nullptr);
  EXPECT_EQ(opener.OpenMap(folder / "prog.map"), nullptr);
  // A null writer alone would not show that a file had been emptied before the refusal, so the
  // contents are compared too.
  for (const std::string& name : names) EXPECT_EQ(ReadFile(folder / name), " NOP\n") << name;
}

TEST(ObjectFilesTest, ListingAndMapOnDisk) {
  ScratchFolder folder;
  const std::string source = folder / "prog.asm";
  DiskOutputOpener opener = MakeOpener();
  auto listing = opener.OpenListing(source, false);
  auto map = opener.OpenMap(source);
  ASSERT_NE(listing, nullptr);
  ASSERT_NE(map, nullptr);
  ASSERT_TRUE(listing->WriteFirstHeading());
  ASSERT_TRUE(map->WriteFileTable({"prog.asm"}));
  ASSERT_TRUE(map->WriteRecord(0x0200, 1, 1, ""));
  ASSERT_TRUE(listing->Finish());
  ASSERT_TRUE(map->Finish());
  EXPECT_EQ(ReadFile(folder / "prog.lst"),
            "\r\nprog.asm               Assembled with TARN   01/02/2026  03:04  PAGE 1\r\n\r\n\r\n\r\n");
  const std::string bytes = ReadFile(folder / "prog.map");
  // Header, record count, file count, the name with its zero byte, and one record: seven bytes of
  // address, file and line, then the zero that ends an empty label.
  EXPECT_EQ(bytes.size(), 27u + 2u + 1u + 9u + 8u);
  EXPECT_EQ(bytes.substr(27, 2), std::string("\x00\x01", 2));
}

// A full disk, made with a file size limit in a child process: every writer
// reports the failure and no file is left that looks complete.
TEST(ObjectFilesTest, WriteFailuresAreReportedAndTheFilesRemoved) {
  ScratchFolder folder;
  const std::string source = folder / "full.asm";
  // The size limit holds for a whole process, and a lowered hard limit cannot be raised again
  // without privilege, so only the child gets it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of SIGXFSZ kills the process; when it is ignored, a write past the limit
    // fails with an error the writers can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{2000, 2000};
    setrlimit(RLIMIT_FSIZE, &limit);
    DiskOutputOpener opener = MakeOpener();
    auto object = opener.OpenObject(source, false);
    auto listing = opener.OpenListing(source, false);
    auto map = opener.OpenMap(source);
    if (!object || !listing || !map) _exit(10);
    bool objectOk = true, listingOk = listing->WriteFirstHeading(), mapOk = map->WriteFileTable({"full.asm"});
    for (int i = 0; i < 3000; ++i) {
      // The call stands left of && so that each writer goes on being called after its first
      // failure; the flag stays false from then on.
      objectOk = object->EmitByte(0x9D) && objectOk;
      listingOk = listing->ListText("* a comment long enough to fill the listing quickly") && listingOk;
      mapOk = map->WriteRecord(0x0200, 1, static_cast<uint16_t>(i), "LABEL") && mapOk;
    }
    if (objectOk || listingOk || mapOk) _exit(11);
    // In the good case each Finish returns false, so || runs all three before the files are looked
    // for.
    if (object->Finish() || listing->Finish() || map->Finish()) _exit(12);
    for (const char* name : {"full.s19", "full.lst", "full.map"}) {
      if (fs::exists(folder / name)) _exit(13);
    }
    // _exit skips destructors, so the child does not delete the folder, which the parent still
    // owns.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 no writer, 11 no failure seen, 12 Finish claimed success, "
                                       "13 a file was left";
}

}  // namespace
}  // namespace tarn
