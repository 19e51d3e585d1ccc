/*
 * Checks text output to files, FIFOs and a print job, using real system objects in a temporary
 * folder. An OutputFile is opened in a mode, written and closed, and a failure shows up as a false
 * result instead of a wait. PrinterSink follows the same order, but its target is either a named
 * file or the lp command found through PATH. The print tests therefore put a script called lp in
 * front of the normal PATH while the sink opens.
 */
#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/printer_sink.h"
#include "tests/support/temp_folder.h"

namespace plat {
namespace {

TEST(OutputFile, RewritesOrAppendsARegularFile) {
  kit_test::TempFolder folder("output_file");
  const auto file = folder.Write("capture.txt", "old\n");
  OutputFile out;
  ASSERT_TRUE(out.Open(file, OutputMode::kAppend));
  EXPECT_TRUE(out.Write("more\n"));
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(folder.Read("capture.txt"), "old\nmore\n");
  ASSERT_TRUE(out.Open(file, OutputMode::kTruncate));
  EXPECT_TRUE(out.Write("new\n"));
  EXPECT_TRUE(out.Close());
  EXPECT_EQ(folder.Read("capture.txt"), "new\n");
}

TEST(OutputFile, AFifoNobodyReadsIsRefusedInsteadOfWaitedFor) {
  kit_test::TempFolder folder("output_file");
  const auto fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  OutputFile out;
  EXPECT_FALSE(out.Open(fifo, OutputMode::kTruncate));
  // ENXIO is what a non-blocking, write-only open of a FIFO reports when no process has it open
  // for reading.
  EXPECT_EQ(errno, ENXIO);
  EXPECT_FALSE(out.IsOpen());
}

TEST(OutputFile, AFifoThatStopsReadingFailsTheWriteInsteadOfBlocking) {
  kit_test::TempFolder folder("output_file");
  const auto fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The read end must be open before the sink opens, or the open would be refused as in the test
  // above. O_NONBLOCK lets this open return although there is no writer yet.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  OutputFile out;
  ASSERT_TRUE(out.Open(fifo, OutputMode::kTruncate));
  const std::string line(1000, 'x');
  bool failed = false;
  // At most 2000 writes of 1000 bytes are tried, about 2 MB, far more than the 64 KiB a Linux pipe
  // holds by default.
  for (int i = 0; i < 2000 && !failed; ++i) failed = !out.Write(line);
  EXPECT_TRUE(failed);  // the pipe filled up and nobody read it
  EXPECT_TRUE(out.Failed());
  EXPECT_FALSE(out.Close());
  ::close(reader);
}

TEST(PrinterSink, AppendsToTheFileTheSettingNames) {
  kit_test::TempFolder folder("printer_sink");
  const auto file = folder.Write("printer.txt", "earlier\n");
  PrinterSink printer(file.string());
  ASSERT_TRUE(printer.Open());
  EXPECT_TRUE(printer.Write("PC=0200\n"));
  EXPECT_EQ(folder.Read("printer.txt"), "earlier\nPC=0200\n");  // sent at once
  EXPECT_TRUE(printer.Close());
  EXPECT_FALSE(printer.IsOpen());
}

TEST(PrinterSink, WithoutASettingAJobOfThePrintCommandGetsTheText) {
  kit_test::TempFolder folder("printer_sink");
  // A print command of the test's own, found first on PATH.
  const auto out = folder / "printed";
  const auto lp = folder.Write("lp", "#!/bin/sh\ncat > '" + out.string() + "'\n");
  ASSERT_EQ(::chmod(lp.c_str(), 0755), 0);
  // The folder goes in front of the old PATH instead of replacing it, because the script still has
  // to find cat.
  const std::string path = folder.Path().string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", path.c_str(), 1);
  PrinterSink printer;
  const bool opened = printer.Open();
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(printer.Write("line 1\n"));
  EXPECT_TRUE(printer.Write("line 2\n"));
  // Close has to wait for the job to finish, or the read below could find the file absent or
  // incomplete.
  EXPECT_TRUE(printer.Close());  // the job ends when its input closes
  EXPECT_EQ(folder.Read("printed"), "line 1\nline 2\n");
}

TEST(PrinterSink, AJobThatStopsReadingFailsTheWriteWithoutEndingTheProgram) {
  kit_test::TempFolder folder("printer_sink");
  const auto lp = folder.Write("lp", "#!/bin/sh\nexit 1\n");
  ASSERT_EQ(::chmod(lp.c_str(), 0755), 0);
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (folder.Path().string() + ":" + saved).c_str(), 1);
  PrinterSink printer;
  const bool opened = printer.Open();
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(opened);
  // The first writes may succeed, because the pipe can take text before the script has exited, so
  // the loop goes on until one fails.
  bool failed = false;
  const std::string text(4096, 'x');
  // SIGPIPE is at its default here: a raised one would end the test program.
  for (int i = 0; i < 1000 && !failed; ++i) failed = !printer.Write(text);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(printer.IsOpen());
}

TEST(PrinterSetting, AnEmptyOrMissingSettingMeansThePrintCommand) {
  ::setenv("KIT_TEST_PRINTER", "", 1);
  EXPECT_EQ(PrinterSetting("KIT_TEST_PRINTER"), std::nullopt);
  ::setenv("KIT_TEST_PRINTER", "/tmp/x", 1);
  EXPECT_EQ(PrinterSetting("KIT_TEST_PRINTER"), "/tmp/x");
  ::unsetenv("KIT_TEST_PRINTER");
  EXPECT_EQ(PrinterSetting("KIT_TEST_PRINTER"), std::nullopt);
}

}  // namespace
}  // namespace plat
