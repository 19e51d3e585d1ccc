/*
 * Each test puts real files into a temporary folder, calls MakeBackup with two paths and reads the
 * folder afterwards. The first path decides the backup's name and the second is where the text
 * comes from; they differ only for a symbolic link. A result of 0 means the save may go on, and a
 * message number stops it.
 */
#include "editor/file_backup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "editor/file_errors.h"
#include "editor/file_names.h"
#include "temp_folder.h"

namespace tarn {
namespace {

using tarn_test::ReadBytes;
using tarn_test::TempFolder;
using tarn_test::WriteBytes;

TEST(MakeBackupTest, TheOldVersionGoesToNameDotBakWithOrWithoutAnExtension) {
  TempFolder dir;
  for (const char* name : {"prog.asm", "Prog", "Main.Source"}) {
    const std::string path = dir / name;
    WriteBytes(path, "old text");
    EXPECT_EQ(MakeBackup(path, path), 0) << name;
    const std::string backup = BackupName(path);
    EXPECT_EQ(ReadBytes(backup), "old text") << name;
    // The file must still be there under its own name, so the backup may not be made by a plain
    // rename.
    EXPECT_EQ(ReadBytes(path), "old text") << "the name never goes missing: " << name;
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "prog.BAK"));
  EXPECT_TRUE(std::filesystem::exists(dir / "Prog.BAK"));
  EXPECT_TRUE(std::filesystem::exists(dir / "Main.BAK"));
}

TEST(MakeBackupTest, AnOlderBackupIsReplaced) {
  TempFolder dir;
  WriteBytes(dir / "p.asm", "second");
  WriteBytes(dir / "p.BAK", "first");
  EXPECT_EQ(MakeBackup(dir / "p.asm", dir / "p.asm"), 0);
  EXPECT_EQ(ReadBytes(dir / "p.BAK"), "second");
}

TEST(MakeBackupTest, ABackupThatCannotBeRemovedStopsTheSave) {
  TempFolder dir;
  WriteBytes(dir / "p.asm", "text");
  // A folder that already has the backup's name stands for an old backup that cannot be deleted.
  std::filesystem::create_directory(dir / "p.BAK");
  EXPECT_EQ(MakeBackup(dir / "p.asm", dir / "p.asm"), msg::kCannotDeleteBackup);
}

TEST(MakeBackupTest, SavingABackupFileItselfLeavesItAlone) {
  TempFolder dir;
  WriteBytes(dir / "p.BAK", "keep");
  // The backup name of p.BAK is p.BAK itself, so deleting the old backup first would destroy the
  // very text being saved.
  EXPECT_EQ(MakeBackup(dir / "p.BAK", dir / "p.BAK"), 0);
  EXPECT_EQ(ReadBytes(dir / "p.BAK"), "keep");
}

TEST(MakeBackupTest, ALinkedFileIsBackedUpFromWhatTheLinkNames) {
  TempFolder dir;
  WriteBytes(dir / "real.asm", "target text");
  std::filesystem::create_symlink(dir / "real.asm", dir / "link.asm");
  EXPECT_EQ(MakeBackup(dir / "link.asm", dir / "real.asm"), 0);
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "link.BAK"));
  EXPECT_EQ(ReadBytes(dir / "link.BAK"), "target text");
}

}  // namespace
}  // namespace tarn
