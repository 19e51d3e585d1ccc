// Loading, inserting, saving and writing files, on real files in a folder
// of the test's own (made the current folder for the test).
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "commands_fixture.h"
#include "editor/file_names.h"
#include "editor/file_saving.h"
#include "temp_folder.h"

namespace tarn::testing {
namespace {

namespace fs = std::filesystem;
using tarn_test::ReadBytes;
using tarn_test::TempFolder;
using tarn_test::WriteBytes;

// Makes a folder refuse new files, also for root (which passes over the
// permission bits): the immutable attribute where the file system has it.
class LockedFolder {
 public:
  // An ordinary user is stopped by mode 0555, which takes away the right to write in the folder.
  // Root needs the attribute instead. If either way fails, locked_ stays false and the test has to
  // skip, since nothing would be refused.
  explicit LockedFolder(const std::string& path) : path_(path) {
    if (::geteuid() != 0) {
      locked_ = ::chmod(path.c_str(), 0555) == 0;
      return;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    int flags = 0;
    // The flags are read first and one bit is added, because the set call replaces the whole set
    // and would drop the others.
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable_ = locked_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
  }
  // Undoes whichever lock was made. A LockedFolder is a local of the test body, so this runs
  // before the fixture's TempFolder goes away; a folder still locked could not be emptied.
  ~LockedFolder() {
    if (!locked_) return;
    if (!immutable_) {
      ::chmod(path_.c_str(), 0755);
      return;
    }
    const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    if (fd >= 0) ::close(fd);
  }
  bool Locked() const { return locked_; }

 private:
  std::string path_;
  bool locked_ = false;
  // Tells the destructor which way to unlock: by the attribute when true, by chmod when false.
  bool immutable_ = false;
};

// Gives every test an empty folder as the current one, so that short names such as "prog" resolve
// there and full paths can be compared through Path().
class FileCommandsTest : public CommandsTest {
 protected:
  // Members are set in the order of their declaration, so dir exists and previous holds the old
  // folder before the body changes to the new one. The destructor body goes back before dir is
  // destroyed, also when a test has changed folder itself.
  FileCommandsTest() : previous(fs::current_path()) { fs::current_path(dir.Path()); }
  ~FileCommandsTest() override { fs::current_path(previous); }

  // Calls the load command directly instead of typing its keys, so that the test gets its result.
  // The result is taken before Run, which then works through what is pending.
  bool LoadFile(const std::string& name) {
    const bool loaded = *commands.LoadIntoWindow(E(), name);
    Run();
    return loaded;
  }
  void SaveKeys() { Keys({Ctrl('K'), Ctrl('S')}); }
  std::string Path(const std::string& name) { return dir / name; }

  TempFolder dir;
  fs::path previous;
};

TEST_F(FileCommandsTest, LoadingGivesTheFilesLinesUnmodified) {
  WriteBytes(Path("prog.asm"), "START LDA #1\r\n STA $40\r\n\x1A");
  // The name has no extension, so the default one is added: "prog" opens prog.asm. The Ctrl-Z at
  // the end of the bytes does not become a line.
  ASSERT_TRUE(LoadFile("prog"));
  EXPECT_EQ(W().fileName, Path("prog.asm"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"START LDA #1", " STA $40"}));
  EXPECT_FALSE(W().modified);
  EXPECT_EQ(W().currentLine, E().FirstLineOf(W()));
  EXPECT_EQ(W().cursorCol, 1);
}

TEST_F(FileCommandsTest, A450CharacterLineLoadsAsThreeLines) {
  WriteBytes(Path("long.asm"), std::string(450, 'L') + "\r\n");
  ASSERT_TRUE(LoadFile("long.asm"));
  const std::vector<std::string> lines = Lines();
  // A line takes at most 199 characters, so 450 is split as 199 + 199 + 52.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 199u);
  EXPECT_EQ(lines[2].size(), 52u);
}

TEST_F(FileCommandsTest, AMissingFileIsANewFile) {
  ASSERT_TRUE(LoadFile("fresh"));
  // The message may have been seen while the editor waited for a key or may still stand in the top
  // row, so both places are tried.
  EXPECT_TRUE(keyboard.Saw("New File") || Row(1).find("New File") != std::string::npos);
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
  EXPECT_FALSE(fs::exists(Path("fresh.asm")));  // the creation test leaves nothing
}

TEST_F(FileCommandsTest, ANewFileMustBeCreatableExceptTheUnnamedText) {
  fs::create_directory(Path("ro"));
  LockedFolder lock(Path("ro"));
  if (!lock.Locked()) GTEST_SKIP() << "this file system cannot make a folder refuse new files";
  EXPECT_FALSE(LoadFile("ro/new"));
  EXPECT_TRUE(keyboard.Saw("File access denied"));
  E().SplitForNewWindow();
  Run();
  // Noname.asm loads in the same locked folder that has just refused "new", so the name alone
  // exempts it from the creation test.
  EXPECT_TRUE(LoadFile("ro/Noname.asm"));
}

TEST_F(FileCommandsTest, FoldersAndDevicesAreNotRead) {
  fs::create_directory(Path("sub"));
  EXPECT_FALSE(LoadFile("sub"));
  EXPECT_TRUE(keyboard.Saw("File access denied"));
  // A FIFO is used as the device. A plain open for reading would wait for a writer that never
  // comes, so the refusal has to come before such an open or the test would hang.
  ASSERT_EQ(::mkfifo(Path("pipe.asm").c_str(), 0600), 0);
  EXPECT_FALSE(LoadFile("pipe.asm"));
  EXPECT_TRUE(keyboard.Saw("Cannot read from a device"));
}

TEST_F(FileCommandsTest, ASecondWindowOnTheSameFileSharesItsText) {
  WriteBytes(Path("a.asm"), "ONE\r\n");
  ASSERT_TRUE(LoadFile("a.asm"));
  // This reference is used after the split, so an EditWindow must keep its address when another
  // window is added.
  EditWindow& first = W();
  E().SplitForNewWindow();
  Run();
  ASSERT_TRUE(LoadFile("a.asm"));
  EXPECT_NE(&W(), &first);
  // The same file id and the same first line mean that both windows show one text in memory, not
  // two copies of it.
  EXPECT_EQ(W().fileId, first.fileId);
  EXPECT_EQ(E().FirstLineOf(W()), E().FirstLineOf(first));
}

// The line end style has to belong to the text and not to the window that loaded it. The file uses
// LF alone; after one of its windows is closed, the save through the other must still write LF and
// no CR or Ctrl-Z.
TEST_F(FileCommandsTest, ClosingOneOfTwoWindowsOnAFileKeepsItsLineEnds) {
  WriteBytes(Path("two.asm"), "ONE\nTWO\n");
  ASSERT_TRUE(LoadFile("two.asm"));
  E().SplitForNewWindow();
  Run();
  ASSERT_TRUE(LoadFile("two.asm"));
  Text("X");
  Run();
  Keys({keys::F(5)});  // the other window still shows the text: no question
  ASSERT_NE(E().CurrentWindow, nullptr);
  EXPECT_TRUE(W().modified);
  SaveKeys();
  EXPECT_EQ(ReadBytes(Path("two.asm")), "XONE\nTWO\n");
}

// The 2000 lines make a file of 20,890 bytes. The limit is counted from what is in use already, so
// the result does not depend on how much the editor took at its start. The load still succeeds
// with the lines that fitted, and the modified mark shows that the text differs from the file.
TEST_F(FileCommandsTest, AFileTooLargeForMemoryIsTruncatedAndMarkedModified) {
  std::string big;
  for (int i = 0; i < 2000; ++i) big += "LINE " + std::to_string(i) + "\r\n";
  WriteBytes(Path("big.asm"), big);
  E().Memory.SetLimit(E().Memory.Used() + LineMemory::kHeadroom + 4416 + 3000);
  ASSERT_TRUE(LoadFile("big.asm"));
  EXPECT_TRUE(keyboard.Saw("File truncated, DO NOT SAVE - Press <Esc> to continue"));
  EXPECT_TRUE(W().modified);
  EXPECT_LT(Lines().size(), 2000u);
  EXPECT_GT(Lines().size(), 1u);
  EXPECT_GE(display.Bells(), 2);
}

TEST_F(FileCommandsTest, TheAbortKeyStopsALoadAndMarksThePartReadModified) {
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "LINE\r\n";
  WriteBytes(Path("many.asm"), many);
  // The key is waiting before the load starts, so the load has to look at the keyboard while it
  // reads. It returns true all the same, and the lines read so far stay in the window.
  keyboard.Feed(keys::kEsc);
  ASSERT_TRUE(LoadFile("many.asm"));
  EXPECT_TRUE(keyboard.Saw("Command aborted"));
  EXPECT_LT(Lines().size(), 5000u);
  EXPECT_TRUE(W().modified);
}

TEST_F(FileCommandsTest, ALinuxFileSavesBackByteForByteAndKeepsABackup) {
  const std::string source = "start\tlda\t#1\n\tsta\t$40\n\n";
  WriteBytes(Path("unix.asm"), source);
  // Loading turns tabs into blanks, so only a save that compresses blanks can give the tabs back.
  // The empty last line and the final LF must survive as well.
  E().Config.compressBlanks = true;
  ASSERT_TRUE(LoadFile("unix.asm"));
  SaveKeys();
  EXPECT_EQ(ReadBytes(Path("unix.asm")), source);
  EXPECT_EQ(ReadBytes(Path("unix.BAK")), source);
  EXPECT_FALSE(W().modified);
}

TEST_F(FileCommandsTest, ADosFileKeepsCrLfAndGetsItsCtrlZ) {
  WriteBytes(Path("dos.asm"), "A\tB\r\nC\r\n");
  ASSERT_TRUE(LoadFile("dos.asm"));
  SaveKeys();
  // The tab after "A" became seven blanks, up to column 9, and is written as blanks while
  // compression is off. Ctrl-Z takes the place of the final CR LF.
  EXPECT_EQ(ReadBytes(Path("dos.asm")), std::string("A       B\r\nC\x1A"));
  E().Config.compressBlanks = true;
  // The text has not changed since the last save, yet this save writes again: the file gets its
  // tab back and the backup receives the bytes of the first save.
  SaveKeys();
  EXPECT_EQ(ReadBytes(Path("dos.asm")), std::string("A\tB\r\nC\x1A"));
  EXPECT_EQ(ReadBytes(Path("dos.BAK")), std::string("A       B\r\nC\x1A"));
}

TEST_F(FileCommandsTest, ANewTextIsWrittenWithCrLfAndCtrlZ) {
  ASSERT_TRUE(LoadFile("new.asm"));
  Text("LDA #1");
  keyboard.Feed(keys::kEnter);
  Text("END");
  Run();
  SaveKeys();
  EXPECT_EQ(ReadBytes(Path("new.asm")), std::string("LDA #1\r\nEND\x1A"));
  // There was no earlier prog on disk under this name, so there is nothing to back up.
  EXPECT_FALSE(fs::exists(Path("new.BAK")));
}

TEST_F(FileCommandsTest, SavingNonameAsksForANameAndRenamesTheWindow) {
  ASSERT_TRUE(LoadFile("Noname.asm"));
  Text("X");
  Run();
  keyboard.Feed(Ctrl('K'));
  keyboard.Feed(Ctrl('S'));
  // The answer is queued before Run, because the question takes its keys from the same keyboard as
  // the commands. The typed name gets the default extension, and the window takes over the full
  // path.
  Answer("PROG");
  Run();
  EXPECT_TRUE(keyboard.Saw("Save file as :"));
  EXPECT_EQ(ReadBytes(Path("PROG.asm")), std::string("X\x1A"));
  EXPECT_EQ(W().fileName, Path("PROG.asm"));
  EXPECT_FALSE(W().modified);
}

// An empty answer or Esc at "Save file as : " keeps the name: the text is
// still saved, as Noname.asm, and stays unnamed.
class SaveFileAsTest : public FileCommandsTest, public ::testing::WithParamInterface<Key> {};

// Runs once for each key in the suite below. Esc here answers only the name question; it must not
// abort the save, hence the last check.
TEST_P(SaveFileAsTest, NoNameGivenStillSavesAsNoname) {
  ASSERT_TRUE(LoadFile("Noname.asm"));
  Text("X");
  Run();
  keyboard.Feed(Ctrl('K'));
  keyboard.Feed(Ctrl('S'));
  keyboard.Feed(GetParam());
  Run();
  EXPECT_EQ(ReadBytes(Path("Noname.asm")), std::string("X\x1A"));
  EXPECT_FALSE(W().modified);
  EXPECT_TRUE(IsUnnamed(W().fileName));
  EXPECT_FALSE(keyboard.Saw("Command aborted"));
}

INSTANTIATE_TEST_SUITE_P(EmptyOrEsc, SaveFileAsTest, ::testing::Values(keys::kEnter, keys::kEsc));

// The keys are read in turn: F5 closes the window, "y" answers the save question and Esc answers
// the name question. Esc must not cancel the close, and as this was the last window the editor
// ends.
TEST_F(FileCommandsTest, EscAtSaveFileAsAfterTheExitQuestionSavesAndCloses) {
  ASSERT_TRUE(LoadFile("Noname.asm"));
  Text("X");
  keyboard.Feed(keys::F(5));
  Text("y");
  keyboard.Feed(keys::kEsc);
  Run();
  EXPECT_EQ(ReadBytes(Path("Noname.asm")), std::string("X\x1A"));
  EXPECT_TRUE(E().QuitEditor);
}

TEST_F(FileCommandsTest, SavingTheBareNonameGoesThroughSaveAs) {
  // This text is put into the window without loading a file, and the save then asks "File Name to
  // Write to" instead of "Save file as :".
  Load({"TEXT"});
  keyboard.Feed(Ctrl('K'));
  keyboard.Feed(Ctrl('S'));
  Answer("named");
  Run();
  EXPECT_TRUE(keyboard.Saw("File Name to Write to"));
  EXPECT_EQ(ReadBytes(Path("named.asm")), std::string("TEXT\x1A"));
  EXPECT_EQ(W().fileName, Path("named.asm"));
}

TEST_F(FileCommandsTest, SaveAsOverAnExistingFileAsksFirst) {
  WriteBytes(Path("there.asm"), "OLD");
  Load({"NEW"});
  keyboard.Feed(Ctrl('K'));
  keyboard.Feed(Ctrl('N'));
  Answer("there");
  // "n" leaves the file on disk untouched. The second round gives the same name with "y", and only
  // then is the old text moved to there.BAK.
  Text("n");
  Run();
  EXPECT_TRUE(keyboard.Saw("Overwrite file? (Y/N)"));
  EXPECT_EQ(ReadBytes(Path("there.asm")), "OLD");
  keyboard.Feed(Ctrl('K'));
  keyboard.Feed(Ctrl('N'));
  Answer("there");
  Text("y");
  Run();
  EXPECT_EQ(ReadBytes(Path("there.asm")), std::string("NEW\x1A"));
  EXPECT_EQ(ReadBytes(Path("there.BAK")), "OLD");
}

// Two paths are at work here: the new text goes to the file behind the link, while the backup is
// named after the link and holds that file's old text. Renaming a new file over the link would
// turn it into an ordinary file and leave real.asm unchanged.
TEST_F(FileCommandsTest, SavingThroughALinkKeepsTheLinkAndBacksUpItsFile) {
  WriteBytes(Path("real.asm"), "OLD\n");
  fs::create_symlink(Path("real.asm"), Path("link.asm"));
  ASSERT_TRUE(LoadFile("link.asm"));
  Text("NEW ");
  Run();
  SaveKeys();
  EXPECT_TRUE(fs::is_symlink(Path("link.asm")));
  EXPECT_EQ(ReadBytes(Path("real.asm")), "NEW OLD\n");
  EXPECT_EQ(ReadBytes(Path("link.BAK")), "OLD\n");
}

// The link exists but its target does not, so the creation test has to follow the link and then
// remove what it made without removing the link. The save creates later.asm and leaves the link in
// place.
TEST_F(FileCommandsTest, ALinkToAFileNotMadeYetOpensAsANewFileSavedThroughTheLink) {
  fs::create_symlink(Path("later.asm"), Path("link.asm"));
  ASSERT_TRUE(LoadFile("link.asm"));
  EXPECT_FALSE(keyboard.Saw("File access denied"));
  EXPECT_FALSE(fs::exists(Path("later.asm")));  // the creation test leaves nothing
  Text("NEW");
  Run();
  SaveKeys();
  EXPECT_TRUE(fs::is_symlink(Path("link.asm")));
  EXPECT_EQ(ReadBytes(Path("later.asm")), std::string("NEW\x1A"));
}

TEST_F(FileCommandsTest, ANameWithoutExtensionGetsNameDotBak) {
  WriteBytes(Path("PROG"), "OLD\r\n");
  Load({"NEW"});
  // The name is set directly, because loading "PROG" would add the default extension.
  W().fileName = Path("PROG");
  SaveKeys();
  EXPECT_EQ(ReadBytes(Path("PROG")), std::string("NEW\x1A"));
  EXPECT_EQ(ReadBytes(Path("PROG.BAK")), "OLD\r\n");
}

TEST_F(FileCommandsTest, ABackupThatCannotBeReplacedStopsTheSaveAndKeepsTheOldFile) {
  WriteBytes(Path("p.asm"), "OLD\r\n");
  ASSERT_TRUE(LoadFile("p.asm"));
  // The folder is made after the load, so that only the backup step of the save fails.
  fs::create_directory(Path("p.BAK"));
  Text("NEW ");
  Run();
  SaveKeys();
  EXPECT_TRUE(keyboard.Saw("Message 103"));
  EXPECT_EQ(ReadBytes(Path("p.asm")), "OLD\r\n");
  EXPECT_TRUE(W().modified);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path())) entries += entry.exists() ? 1 : 0;
  // The two entries are p.asm and the folder p.BAK. A third would be an unfinished new file that
  // the save forgot to delete.
  EXPECT_EQ(entries, 2);  // nothing half-written left beside them
}

TEST_F(FileCommandsTest, AWriteThatFailsHalfWayLeavesTheOldFileAndNothingElse) {
  WriteBytes(Path("p.asm"), "OLD\r\n");
  // The lines alone hold 5,000 characters, well over the limit of 1000 bytes set below, so the
  // write must stop part way.
  Load(std::vector<std::string>(100, std::string(50, 'N')));
  W().fileName = Path("p.asm");
  W().modified = true;
  // A file size limit stops the write part way, as a full disk would.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored the write returns an error instead, and that is the path under test.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; with the hard limit as it was, an ordinary user may raise it
  // again. It is put back before the checks, so that they and later tests are not held to it.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved_ok = SaveText(E(), commands.Files(), W(), W().fileName);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(saved_ok);
  EXPECT_TRUE(keyboard.Saw("Disk write error occurred"));
  EXPECT_EQ(ReadBytes(Path("p.asm")), "OLD\r\n");
  EXPECT_TRUE(W().modified);
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(dir.Path())) entries += entry.exists() ? 1 : 0;
  // Just p.asm is left: neither a partial new file nor a backup.
  EXPECT_EQ(entries, 1);
}

TEST_F(FileCommandsTest, TheAbortKeyDuringASaveLeavesTheOldFile) {
  WriteBytes(Path("p.asm"), "OLD\r\n");
  ASSERT_TRUE(LoadFile("p.asm"));
  Text("NEW ");
  Run();
  keyboard.Feed(keys::kEsc);
  // SaveText is called directly to get its result. It finds the waiting Esc while writing, gives
  // up, and leaves both the old file and the modified mark.
  EXPECT_FALSE(SaveText(E(), commands.Files(), W(), W().fileName));
  EXPECT_EQ(ReadBytes(Path("p.asm")), "OLD\r\n");
  EXPECT_TRUE(W().modified);
}

// A read-only file is not replaced by a save or a block write, though the
// new file renamed over it would not be stopped by the file's own bits.
TEST_F(FileCommandsTest, AReadOnlyFileIsRefusedAndKeptAsItWas) {
  WriteBytes(Path("ro.asm"), "OLD\r\n");
  WriteBytes(Path("rw.asm"), "OLD\r\n");
  // The modes are set outright, so that the umask of the test run does not matter. The folder is
  // opened to everyone, because the child must be able to create files in it under another user
  // id.
  ASSERT_EQ(::chmod(Path("ro.asm").c_str(), 0444), 0);
  ASSERT_EQ(::chmod(Path("rw.asm").c_str(), 0666), 0);
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
  // Root may write any file: the saves run in a child as an ordinary user.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed first, since setgid would be refused once root has been given up. Exit
    // code 2 tells the parent to skip the test.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    // Writing rw.asm first proves that this user can make files in the folder, so a refusal for
    // ro.asm must come from that file's own mode. The child leaves through _exit, which runs no
    // destructors; otherwise it could remove the folder the parent still needs.
    if (WriteFileBytes(Path("rw.asm"), "NEW", true) != 0) ::_exit(3);  // the folder is reachable
    ::_exit(WriteFileBytes(Path("ro.asm"), "NEW", true) == msg::kAccessDenied ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot run as an ordinary user here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadBytes(Path("ro.asm")), "OLD\r\n");
  EXPECT_FALSE(fs::exists(Path("ro.BAK")));
  EXPECT_EQ(ReadBytes(Path("rw.asm")), "NEW");
}

TEST_F(FileCommandsTest, ASaveIntoAFolderThatRefusesNewFilesKeepsTheOldFile) {
  fs::create_directory(Path("ro"));
  WriteBytes(Path("ro/p.asm"), "OLD\r\n");
  ASSERT_TRUE(LoadFile("ro/p.asm"));
  Text("NEW ");
  Run();
  // The lock comes after the load and hits only the folder, since p.asm itself stays writable. A
  // save that wrote into the old file would still succeed; this one needs a new file beside it and
  // is refused.
  LockedFolder lock(Path("ro"));
  if (!lock.Locked()) GTEST_SKIP() << "this file system cannot make a folder refuse new files";
  SaveKeys();
  EXPECT_TRUE(keyboard.Saw("File access denied"));
  EXPECT_EQ(ReadBytes(Path("ro/p.asm")), "OLD\r\n");
  EXPECT_TRUE(W().modified);
}

TEST_F(FileCommandsTest, SavingToADeviceWritesNoBackupAndNoCtrlZ) {
  ASSERT_EQ(::mkfifo(Path("out.asm").c_str(), 0600), 0);
  std::string received;
  // Opening a FIFO for reading waits until someone opens it for writing, so the reader needs its
  // own thread.
  std::thread reader([&] { received = ReadBytes(Path("out.asm")); });
  Load({"A", "B"});
  W().fileName = Path("out.asm");
  // The reader may need a moment to open its end: the save retries until then.
  bool saved = false;
  // At most 300 tries with pauses of 10 ms, about three seconds, before the test gives up.
  for (int i = 0; i < 300 && !saved; ++i) {
    saved = SaveText(E(), commands.Files(), W(), W().fileName);
    if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // If no save succeeded, the reader may still be waiting in its open and join would never return.
  // Opening and closing the write end lets it go on and find the end of the data.
  if (!saved) ::close(::open(Path("out.asm").c_str(), O_WRONLY | O_NONBLOCK));  // frees the reader
  reader.join();
  EXPECT_TRUE(saved);
  // The last line has neither a line end nor a Ctrl-Z after it.
  EXPECT_EQ(received, "A\r\nB");
  EXPECT_FALSE(fs::exists(Path("out.BAK")));
}

TEST_F(FileCommandsTest, InsertingAFileEndingInCrLfLeavesTheRestOfTheLineOnItsOwnLine) {
  WriteBytes(Path("ins.asm"), "ONE\r\nTWO\r\n");
  Load({"abcdefgh"});
  GoTo(1, 5);
  keyboard.Feed(Ctrl('K'));
  keyboard.Feed(Ctrl('R'));
  Answer("ins");
  Run();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdONE", "TWO", "efgh"}));
  EXPECT_TRUE(E().BlockExists());
  EXPECT_EQ(E().BlockBegin.col, 5);
  EXPECT_EQ(E().BlockEnd.line, LineAt(3));
  EXPECT_EQ(E().BlockEnd.col, 1);
  EXPECT_EQ(W().currentLine, LineAt(1));
  EXPECT_EQ(W().cursorCol, 5);
  EXPECT_TRUE(W().modified);
}

TEST_F(FileCommandsTest, InsertingAFileWithoutAFinalLineEndJoinsItsLastLine) {
  WriteBytes(Path("ins.asm"), "ONE\r\nTWO");
  Load({"abcdefgh"});
  GoTo(1, 5);
  keyboard.Feed(Ctrl('K'));
  keyboard.Feed(Ctrl('R'));
  Answer("ins.asm");
  Run();
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdONE", "TWOefgh"}));
  // Column 4 is the first one after "TWO": the end of a block is the column behind its last
  // character.
  EXPECT_EQ(E().BlockEnd.col, 4);
  WriteBytes(Path("one.asm"), "XY");
  GoTo(1, 1);
  keyboard.Feed(Ctrl('K'));
  keyboard.Feed(Ctrl('R'));
  Answer("one");
  Run();
  EXPECT_EQ(Lines()[0], "XYabcdONE");
  EXPECT_EQ(E().BlockBegin.col, 1);
  // A file of one line begins and ends the block on the same line: "XY" inserted at column 1 ends
  // at column 1 + 2 = 3.
  EXPECT_EQ(E().BlockEnd.line, LineAt(1));
  EXPECT_EQ(E().BlockEnd.col, 3);
}

TEST_F(FileCommandsTest, WritingTheBlock) {
  Load({"one TWO", "THREE four"});
  GoTo(1, 5);
  Keys({Ctrl('K'), Ctrl('B')});
  // Column 6 is just behind "THREE", so the block holds "TWO" and "THREE" without the blank that
  // follows.
  GoTo(2, 6);
  Keys({Ctrl('K'), Ctrl('K')});
  keyboard.Feed(Ctrl('K'));
  keyboard.Feed(Ctrl('W'));
  Answer("part");
  Run();
  EXPECT_EQ(ReadBytes(Path("part.asm")), std::string("TWO\r\nTHREE\x1A"));
  keyboard.Feed(Ctrl('K'));
  keyboard.Feed(Ctrl('W'));
  Answer("part");
  Text("n");
  Run();
  EXPECT_TRUE(keyboard.Saw("Overwrite file? (Y/N)"));
  // A refused overwrite must stop before the backup is made. Writing a block also leaves the
  // window's own modified mark alone.
  EXPECT_FALSE(fs::exists(Path("part.BAK")));
  EXPECT_FALSE(W().modified);
}

TEST_F(FileCommandsTest, WritingWithoutABlockSaysSo) {
  Load({"x"});
  Keys({Ctrl('K'), Ctrl('W')});
  EXPECT_TRUE(keyboard.Saw("No block is defined"));
}

TEST_F(FileCommandsTest, TheExitQuestion) {
  WriteBytes(Path("q.asm"), "OLD\r\n");
  ASSERT_TRUE(LoadFile("q.asm"));
  Text("X");
  Run();
  // Esc at the question cancels the close: the window stays and neither of the two flags for
  // leaving is set. The "n" below closes it without writing.
  Keys({keys::F(5), keys::kEsc});
  EXPECT_TRUE(keyboard.Saw(" q.asm not saved. Save? (Y/N)"));
  ASSERT_NE(E().CurrentWindow, nullptr);
  EXPECT_FALSE(E().QuitEditor);
  EXPECT_FALSE(E().LeaveRequested);
  keyboard.Feed(keys::F(5));
  Text("n");
  Run();
  EXPECT_TRUE(E().QuitEditor);
  EXPECT_TRUE(E().LeaveRequested);
  EXPECT_EQ(ReadBytes(Path("q.asm")), "OLD\r\n");
}

TEST_F(FileCommandsTest, ExitWithYesSaves) {
  WriteBytes(Path("q.asm"), "OLD\r\n");
  ASSERT_TRUE(LoadFile("q.asm"));
  Text("X");
  keyboard.Feed(keys::F(5));
  Text("y");
  Run();
  EXPECT_TRUE(E().QuitEditor);
  EXPECT_EQ(ReadBytes(Path("q.asm")), std::string("XOLD\x1A"));
}

// No answer is queued, because this command saves without asking. The only window then closes,
// which ends the editor.
TEST_F(FileCommandsTest, SaveAndCloseClosesOnlyWhenSaved) {
  WriteBytes(Path("c.asm"), "OLD\r\n");
  ASSERT_TRUE(LoadFile("c.asm"));
  Text("X");
  Run();
  Keys({Ctrl('K'), Ctrl('X')});
  EXPECT_TRUE(E().QuitEditor);
  EXPECT_EQ(ReadBytes(Path("c.asm")), std::string("XOLD\x1A"));
}

TEST_F(FileCommandsTest, ChangeDirectoryAndDefaultExtension) {
  fs::create_directory(Path("sub"));
  keyboard.Feed(Ctrl('J'));
  keyboard.Feed(Ctrl('D'));
  keyboard.Feed(Ctrl('X'));  // clears the field
  // The slash at the end is accepted and does not show up in the current folder.
  Answer(Path("sub") + "/");
  Run();
  EXPECT_EQ(fs::current_path(), fs::path(Path("sub")));
  keyboard.Feed(Ctrl('J'));
  keyboard.Feed(Ctrl('D'));
  Answer("/no/such/folder");
  Run();
  EXPECT_TRUE(keyboard.Saw("Invalid directory path"));
  keyboard.Feed(Ctrl('J'));
  keyboard.Feed(Ctrl('E'));
  Answer("a*");
  Run();
  EXPECT_TRUE(keyboard.Saw("Default extension may not contain wildcards"));
  // The refused answer leaves the earlier default in force.
  EXPECT_EQ(DefaultExtension(E().Config), "asm");
  keyboard.Feed(Ctrl('J'));
  keyboard.Feed(Ctrl('E'));
  Answer(".s05x");
  Run();
  // The leading dot is dropped and the rest is cut to three characters, so ".s05x" becomes "s05".
  EXPECT_EQ(DefaultExtension(E().Config), "s05");
}

TEST_F(FileCommandsTest, PrintingTheBlockGoesToThePrinterSetting) {
  const std::string printer = Path("printer.txt");
  ::setenv("TARN05K_PRINTER", printer.c_str(), 1);
  Load({"one TWO", "THREE four", "five"});
  GoTo(1, 5);
  Keys({Ctrl('K'), Ctrl('B')});
  GoTo(2, 6);
  Keys({Ctrl('K'), Ctrl('K')});
  Keys({Ctrl('K'), Ctrl('P')});
  // Unlike writing the block to a file, printing starts with the whole first line: "one " is
  // printed although the block begins at column 5. The last line still stops at the block's end.
  // Every line gets CR LF, and no Ctrl-Z follows.
  EXPECT_EQ(ReadBytes(printer), "one TWO\r\nTHREE\r\n");
  ::setenv("TARN05K_PRINTER", Path("no/such/folder/printer").c_str(), 1);
  Keys({Ctrl('K'), Ctrl('P')});
  EXPECT_NE(Row(1).find("Printer not available"), std::string::npos);
  ::unsetenv("TARN05K_PRINTER");
}

TEST_F(FileCommandsTest, WithoutAPrinterSettingTheBlockGoesToLp) {
  ::unsetenv("TARN05K_PRINTER");
  fs::create_directory(Path("bin"));
  const std::string printed = Path("lp_got.txt");
  // A stand-in lp: takes the job, or fails as lp does without a printer.
  WriteBytes(Path("bin/lp"), "#!/bin/sh\nif [ -e '" + Path("fail") + "' ]; then cat >/dev/null; echo no printer >&2; exit 1; fi\ncat > '" + printed + "'\n");
  fs::permissions(Path("bin/lp"), fs::perms::owner_all);
  // PATH is copied into a string before it is changed, because the pointer from getenv need not
  // stay valid after setenv. The copy also serves to restore it at the end.
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (Path("bin") + ":" + path).c_str(), 1);
  Load({"LDA #1", "STA $40"});
  GoTo(1, 1);
  Keys({Ctrl('K'), Ctrl('B')});
  // "STA $40" has seven characters, so column 8 takes in the whole line.
  GoTo(2, 8);
  Keys({Ctrl('K'), Ctrl('K')});
  Keys({Ctrl('K'), Ctrl('P')});
  EXPECT_EQ(ReadBytes(printed), "LDA #1\r\nSTA $40\r\n");
  // Once this file exists, the script reads all its input and then exits with 1, so the failure
  // reaches the editor through the exit code and not through a broken pipe.
  WriteBytes(Path("fail"), "");
  Keys({Ctrl('K'), Ctrl('P')});
  EXPECT_NE(Row(1).find("Printer not available"), std::string::npos);
  ::setenv("PATH", path.c_str(), 1);
}

}  // namespace
}  // namespace tarn::testing
