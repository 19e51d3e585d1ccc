// zev05k itself with its printer ports: the port check at start-up, the
// POD command headless with the software pod, and the pod's log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs the real program through a shell, in a folder named after the process id so that test
// processes running side by side do not share files. Settings, input and results all pass through
// that folder, and relative names such as "sim-pod:pod" resolve inside it.
class PodProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kit_pod_program_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs zev05k in the folder with the printer-port settings cleared and
  // `environment` set; its exit status.
  int Run(const std::string& environment, const std::string& arguments, const std::string& input) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell reads it.
    std::ofstream(dir_ / "stdin.txt") << input;
    const std::string command = "cd '" + dir_.string() + "' && env -u ZEV05K_LPT1 -u ZEV05K_LPT2 -u ZEV05K_LPT3 " +
                                environment + " '" + KIT_BINARY_DIR + "/bin/zev05k' " + arguments +
                                " <stdin.txt >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    // A run killed by a signal gives -1, which no real exit status can equal.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  std::string Read(const fs::path& name) const {
    std::ifstream in(dir_ / name);
    // A file that does not exist comes back as an empty string, not as an error.
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
};

TEST_F(PodProgramTest, MissingPortEndsTheScreenStartWithThreeBells) {
  EXPECT_EQ(Run("ZEV05K_LPT3=none", "3", ""), 1);
  EXPECT_EQ(Read("stdout.txt"), "Port 3 does not exist.\a\a\a\n");
  // The port check must end the program before it creates its memory file.
  EXPECT_FALSE(fs::exists(dir_ / "eprom.per"));
}

TEST_F(PodProgramTest, SoftwarePodAnswersThePodCommandAndLogsThePortWrites) {
  // DDRA := $FF, PORTA := $5A, then a read of PORTA.
  const std::string input =
      "LISTOFF\nPOD\nMM 200 A6 FF B7 04 A6 5A B7 00 B6 00\nMM 3FE 2 0\nRESET\nST 5\nREG\nPOD 2\nPOD 4\n";
  // The refused ports fail the run.
  EXPECT_EQ(Run("ZEV05K_LPT1=sim-pod:pod", "--batch", input), 1) << Read("stderr.txt");
  const std::string out = Read("stdout.txt");
  EXPECT_THAT(out, HasSubstr("PortA - 00 PortB - 00 Reset - 1 Irq - 1 Version - 01\n"));
  EXPECT_THAT(out, HasSubstr("A=5A"));  // the outputs read back from the pod
  EXPECT_THAT(out, HasSubstr("Port 2 does not exist.\nSpecify port 1, 2, or 3 only.\n"));
  EXPECT_THAT(out, ::testing::Not(HasSubstr("POD not responding")));
  const std::string log = Read("pod/transfers.log");
  const auto ddra = log.find("04 FF DDRA");
  const auto porta = log.find("00 5A PORTA");
  // npos is the largest value of its type, so without these two checks a missing PORTA line would
  // pass the order comparison below.
  ASSERT_NE(ddra, std::string::npos) << log;
  ASSERT_NE(porta, std::string::npos) << log;
  EXPECT_LT(ddra, porta);
  // The test wrote no levels file, so this one was created by the software pod.
  EXPECT_THAT(Read("pod/levels.txt"), HasSubstr("PORTA 00\n"));
}

TEST_F(PodProgramTest, UnpoweredPodIsReportedAtEveryResetAndByPod) {
  // The file must be in place before the program starts, since the pod is already queried during
  // start-up.
  fs::create_directories(dir_ / "pod");
  std::ofstream(dir_ / "pod" / "levels.txt") << "RESPONDING 0\n";
  EXPECT_EQ(Run("ZEV05K_LPT1=sim-pod:pod", "--batch", "LISTOFF\nPOD\n"), 0);
  // Two reports come before the register line and a third from the POD command. The exit status is
  // still 0: a silent pod does not fail a batch run, while a refused port number does.
  EXPECT_EQ(Read("stdout.txt"),
            "POD not responding! - check port, power and connections.\n"
            "POD not responding! - check port, power and connections.\n"
            "PC=XXXX A=XX X=XX SP=FF CCR=01000 IRQ=1 \n"
            "POD not responding! - check port, power and connections.\n"
            "POD not attached or not communicating, check power and connections\n");
}

TEST_F(PodProgramTest, DeviceThatCannotBeOpenedIsNamedOnce) {
  EXPECT_EQ(Run("ZEV05K_LPT1=" + (dir_ / "parport9").string(), "--batch", "LISTOFF\nPOD\n"), 0);
  const std::string out = Read("stdout.txt");
  EXPECT_THAT(out, HasSubstr("Cannot open printer port " + (dir_ / "parport9").string() +
                             ": No such file or directory\n"));
  // The first and the last match are the same, so there is only one; the check above rules out
  // that both are npos.
  EXPECT_EQ(out.find("Cannot open"), out.rfind("Cannot open"));
}

TEST_F(PodProgramTest, TestportPrintsItsPageOrSaysItCannot) {
  EXPECT_EQ(Run("ZEV05K_LPT1=sim-pod ZEV05K_PRINTER=page.txt", "--batch", "TESTPORT\n"), 0);
  EXPECT_EQ(Read("page.txt"), "ZEV05K - version       VERSION 1.3     \n\f\n");
  // A folder cannot be opened for writing as a printer file, which forces the error path.
  fs::create_directories(dir_ / "folder");
  EXPECT_EQ(Run("ZEV05K_LPT1=sim-pod ZEV05K_PRINTER=folder", "--batch", "LISTOFF\nTESTPORT\n"), 1);
  EXPECT_THAT(Read("stdout.txt"), HasSubstr("Printer or printer port error.\n"));
}

}  // namespace
