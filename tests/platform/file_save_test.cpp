/*
 * Saves to several kinds of file in a temporary folder, then checks the content, file type,
 * permission bits, leftovers and, after a failure, errno. Regular files are replaced, symbolic
 * links are followed to the file they name, FIFOs and devices are written in place, and folders
 * are refused. SaveOptions can refuse special files or set a hook that runs before a replacement
 * and may cancel it.
 */
#include "platform/file_save.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <future>
#include <string>

#include "tests/support/temp_folder.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// Uses lstat, so a symbolic link would show as a link and not as the file it names.
mode_t Mode(const fs::path& path) {
  struct stat info{};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0);
  return info.st_mode;
}

// Nothing but the named entries is left in the folder (no temporary files).
std::size_t Entries(const fs::path& folder) {
  std::size_t n = 0;
  // Counts one level only: a subfolder or a link is one entry, whatever lies behind it.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

class FileSave : public testing::Test {
 protected:
  kit_test::TempFolder folder{"file_save"};
};

TEST_F(FileSave, ANewFileIsMadeAndAnOldOneReplacedWithNothingLeftBehind) {
  const auto file = folder / "prog.s19";
  ASSERT_TRUE(SaveFile(file, "first"));
  EXPECT_EQ(folder.Read("prog.s19"), "first");
  ASSERT_TRUE(SaveFile(file, "second, longer"));
  EXPECT_EQ(folder.Read("prog.s19"), "second, longer");
  EXPECT_EQ(Entries(folder.Path()), 1u);
}

TEST_F(FileSave, TheOldFilesPermissionBitsAreKept) {
  const auto file = folder.Write("eprom.per", "old");
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(SaveFile(file, "new"));
  // The mask drops the file type bits that st_mode also holds. Two different modes are tried, so
  // one fixed default could not pass both checks.
  EXPECT_EQ(Mode(file) & 07777, 0640u);
  ASSERT_EQ(::chmod(file.c_str(), 0755), 0);
  ASSERT_TRUE(SaveFile(file, "newer"));
  EXPECT_EQ(Mode(file) & 07777, 0755u);
}

TEST_F(FileSave, ASymbolicLinkStaysAndTheFileItNamesIsSaved) {
  fs::create_directories(folder / "real");
  folder.Write("real/colors.05k", "old");
  // A relative target counts from the folder that holds the link, not from the working directory.
  fs::create_symlink("real/colors.05k", folder / "colors.05k");
  ASSERT_TRUE(SaveFile(folder / "colors.05k", "new"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "colors.05k")));
  EXPECT_EQ(folder.Read("real/colors.05k"), "new");
  EXPECT_EQ(Entries(folder / "real"), 1u);
}

TEST_F(FileSave, ALinkChainAndADanglingLinkAreFollowed) {
  fs::create_symlink("b", folder / "a");
  fs::create_symlink("c", folder / "b");
  // The name c does not exist yet, so the save has to create it at the end of the chain a, b, c.
  ASSERT_TRUE(SaveFile(folder / "a", "through two links"));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "a")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "b")));
  EXPECT_EQ(folder.Read("c"), "through two links");
}

TEST_F(FileSave, ALinkLoopIsRefused) {
  fs::create_symlink("loop2", folder / "loop1");
  fs::create_symlink("loop1", folder / "loop2");
  EXPECT_FALSE(SaveFile(folder / "loop1", "x"));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "loop1")));
}

TEST_F(FileSave, AFolderIsRefusedAndStays) {
  fs::create_directories(folder / "dir");
  EXPECT_FALSE(SaveFile(folder / "dir", "x"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(fs::is_directory(folder / "dir"));
  EXPECT_EQ(Entries(folder.Path()), 1u);
}

TEST_F(FileSave, AFifoIsWrittenInPlaceAndStaysAFifo) {
  const auto fifo = folder / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading blocks until a writer opens it, so the reader needs its own thread.
  auto reader = std::async(std::launch::async, [&] { return kit_test::TempFolder::ReadFile(fifo); });
  // The reader may not have opened its end yet: a FIFO nobody reads is refused.
  bool saved = false;
  // Up to 2000 tries with a pause of 1 ms after each failure, about two seconds. ENXIO, no reader
  // yet, is the only failure that may be retried.
  for (int i = 0; i < 2000 && !saved; ++i) {
    saved = SaveFile(fifo, "to the reader");
    if (!saved) {
      ASSERT_EQ(errno, ENXIO);
      ::usleep(1000);
    }
  }
  ASSERT_TRUE(saved);
  EXPECT_EQ(reader.get(), "to the reader");
  EXPECT_TRUE(S_ISFIFO(Mode(fifo)));
  EXPECT_EQ(Entries(folder.Path()), 1u);
}

TEST_F(FileSave, AFifoWithoutAReaderIsRefusedAtOnce) {
  const auto fifo = folder / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(SaveFile(fifo, "nobody reads"));
  EXPECT_EQ(errno, ENXIO);
  EXPECT_TRUE(S_ISFIFO(Mode(fifo)));
}

TEST_F(FileSave, ADeviceIsWrittenInPlaceAndStaysADevice) {
  // A null device node of the test's own, beside its other files.
  const auto device = folder / "null";
  // Making a device node needs privileges, so the test is skipped without them. On Linux, 1, 3 is
  // the null device.
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "mknod not allowed";
  fs::create_symlink("null", folder / "link");
  ASSERT_TRUE(SaveFile(folder / "link", "discarded"));
  ASSERT_TRUE(SaveFile(device, "discarded"));
  EXPECT_TRUE(S_ISCHR(Mode(device)));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "link")));
  EXPECT_EQ(Entries(folder.Path()), 2u);
}

TEST_F(FileSave, ASpecialFileCanBeRefusedWithoutBeingTouched) {
  const auto fifo = folder / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  SaveOptions options;
  options.specialFiles = SpecialFiles::kRefuse;
  EXPECT_FALSE(SaveFile(fifo, "x", options));
  // Nobody reads this FIFO, so an attempt to write would give ENXIO as in the test above. ENOTSUP
  // shows that the option was applied first.
  EXPECT_EQ(errno, ENOTSUP);
  EXPECT_TRUE(S_ISFIFO(Mode(fifo)));
}

TEST_F(FileSave, TheHookSeesTheOldFileBeforeItIsReplacedAndCanCancel) {
  const auto file = folder.Write("prog.asm", "old text");
  SaveOptions options;
  options.beforeReplace = [&](const fs::path& replaced) {
    EXPECT_EQ(replaced, file);
    EXPECT_EQ(folder.Read("prog.asm"), "old text");
    // The hard link gives the old file a second name. It keeps the old text only because the save
    // puts a new file under prog.asm; writing into the old one would change prog.bak too.
    return ::link(replaced.c_str(), (folder / "prog.bak").c_str()) == 0;
  };
  ASSERT_TRUE(SaveFile(file, "new text", options));
  EXPECT_EQ(folder.Read("prog.asm"), "new text");
  EXPECT_EQ(folder.Read("prog.bak"), "old text");

  // The errno set by a cancelling hook must reach the caller of SaveFile unchanged.
  options.beforeReplace = [](const fs::path&) {
    errno = EACCES;
    return false;
  };
  EXPECT_FALSE(SaveFile(file, "lost", options));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(folder.Read("prog.asm"), "new text");
  EXPECT_EQ(Entries(folder.Path()), 2u);
}

TEST_F(FileSave, AFailedWriteLeavesTheOldFileWhole) {
  if (::geteuid() == 0) {
    // Root writes into a read-only folder; a full device stands in.
    const auto full = folder / "full";
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "mknod not allowed";
    EXPECT_FALSE(SaveFile(full, "no room"));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(S_ISCHR(Mode(full)));
    return;
  }
  const auto file = folder.Write("keep.s19", "old");
  // Without write permission on the folder no file can be made or replaced in it, though prog
  // files inside stay writable themselves. The permission is given back before the end, since
  // removing the folder's content needs it.
  ASSERT_EQ(::chmod(folder.Path().c_str(), 0500), 0);
  EXPECT_FALSE(SaveFile(file, "new"));
  EXPECT_EQ(errno, EACCES);
  ::chmod(folder.Path().c_str(), 0700);
  EXPECT_EQ(folder.Read("keep.s19"), "old");
}

}  // namespace
}  // namespace plat
