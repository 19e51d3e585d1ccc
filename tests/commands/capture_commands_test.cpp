/*
 * Runs a small port-writing program in a simulator session and checks what CAPTURE and PRINTON put
 * in their files. The fixture loads the program from a session folder, and its tests type command
 * lines and then compare printed lines, files or flags. Prompts are answered from the same input,
 * so the line after a CAPTURE of an existing file is its A or R key. State carries over between
 * Run calls in one test, so the order of the commands matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "commands/capture_file.h"
#include "commands/object_services.h"
#include "object_fixtures.h"
#include "session.h"

namespace zev {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

const std::vector<std::string> kHeading{"", "cycle#       A            B       ", "  Hex    Hex:Binary   Hex:Binary  ", ""};

// LDA #$A5 / STA PORTA / INCA / STA PORTB / BRA *: two port stores.
std::string PortProgram() {
  // The code fills $0200 to $0208, and the two bytes at $03FE hold $0200, the address the program
  // starts from.
  return testing::SRecord(0x200, {0xA6, 0xA5, 0xB7, 0x00, 0x4C, 0xB7, 0x01, 0x20, 0xFE}) +
         testing::SRecord(0x3FE, {0x02, 0x00});
}

class Capture : public ::testing::Test {
 protected:
  void SetUp() override {
    session_.folder.WriteFile("ports.s19", PortProgram());
    ASSERT_TRUE(session_.Start({Path("ports")}));
    session_.Execute("LISTOFF\n");
  }
  std::string Path(const std::string& name) const { return (session_.folder.path() / name).string(); }
  std::vector<std::string> Run(const std::string& lines) { return session_.Execute(lines); }
  std::vector<std::string> File(const std::string& name) { return testing::SplitLines(session_.folder.ReadFile(name)); }

  testing::Session session_;
};

TEST(CaptureLine, ShowsCycleAndBothPortsInHexAndBinary) {
  // Only the low 16 bits of the cycle count are shown, so 0x12345 becomes 2345.
  EXPECT_EQ(CaptureLine(0x12345, 0xA5, 0x02), " 2345    A5:10100101  02:00000010");
}

TEST_F(Capture, RecordsEveryProgramStoreToThePorts) {
  // Four steps cover LDA, STA, INCA and STA, so PC ends at 0200 + 2 + 2 + 1 + 2 = 0207, just
  // before the BRA.
  const auto out = Run("CAPTURE " + Path("cap.txt") + "\nST 4\nMM 0 77\nCAPTUREOFF\n");
  EXPECT_THAT(out, ElementsAre("", "Output being captured in file " + Path("cap.txt"), StartsWith("PC=0200"),
                               "Capture file closed", StartsWith("PC=0207")));
  auto expected = kHeading;
  // STA PORTA after LDA (2 cycles), STA PORTB after one more STA (4) and INCA (3).
  expected.push_back(" 0002    A5:10100101  00:00000000");
  // The stamp is the count before the store's own cycles: 2 + 4 + 3 = 9.
  expected.push_back(" 0009    A5:10100101  02:00000010");  // PORTB keeps two bits of $A6
  EXPECT_EQ(File("cap.txt"), expected);  // the MM write is a command's, not captured
}

TEST_F(Capture, AFifoNobodyReadsIsRefusedInsteadOfHangingTheProgram) {
  const auto fifo = Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The fifo exists, so the A or R question comes first. Opening a fifo for writing normally
  // blocks until a reader appears, so R has to fail at once for Run to return.
  EXPECT_THAT(Run("CAPTURE " + fifo + "\nR\n"), ElementsAre(std::string(kCaptureExists), "Cannot open capture file " + fifo));
  EXPECT_THAT(Run("CAPTURE " + Path("cap.txt") + "\nCAPTUREOFF\n"), Contains("Capture file closed"));
}

TEST_F(Capture, UsageAndExistingFiles) {
  EXPECT_THAT(Run("CAPTURE\n"), ElementsAre(std::string(kCaptureUsage)));
  session_.folder.WriteFile("old.txt", "kept\n");

  // Any key but A or R cancels; the file is left alone.
  EXPECT_THAT(Run("CAPTURE " + Path("old.txt") + "\nN\n"),
              ElementsAre(std::string(kCaptureExists), StartsWith("PC=0200")));
  EXPECT_THAT(File("old.txt"), ElementsAre("kept"));
  EXPECT_FALSE(Services(session_.context).capture.On());

  // A appends; a second CAPTURE while on is refused.
  EXPECT_THAT(Run("CAPTURE " + Path("old.txt") + "\na\nCAPTURE " + Path("other.txt") + "\nCAPTUREOFF\n"),
              Contains(std::string(kCaptureUsage)));
  // The heading is written on opening even when no store follows, and appending puts it after the
  // old text.
  auto appended = std::vector<std::string>{"kept"};
  appended.insert(appended.end(), kHeading.begin(), kHeading.end());
  EXPECT_EQ(File("old.txt"), appended);
  EXPECT_FALSE(session_.folder.Exists("other.txt"));

  // R rewrites.
  Run("CAPTURE " + Path("old.txt") + "\nR\nST 2\nCAPTUREOFF\n");
  // The captures before this one ran no instruction, so ST 2 started at $0200 and ran LDA and the
  // first STA, giving a single row.
  auto rewritten = kHeading;
  rewritten.push_back(" 0002    A5:10100101  00:00000000");
  EXPECT_EQ(File("old.txt"), rewritten);
}

TEST_F(Capture, FileThatCannotBeMadeLeavesCaptureOff) {
  EXPECT_THAT(Run("CAPTURE " + Path("no/dir/cap.txt") + "\n"),
              ElementsAre("Cannot open capture file " + Path("no/dir/cap.txt")));
  EXPECT_FALSE(Services(session_.context).capture.On());
}

TEST_F(Capture, PrinterEchoCopiesMessagesRegisterLinesAndNotices) {
  Services(session_.context).printer.SetSetting(Path("printer.txt"));
  // Only output between PRINTON and PRINTOFF may reach the file: the first ST prints PC=0202, PC
  // 400 lies past $03FF and is refused, and the second ST would print PC=0204.
  Run("PRINTON\nLISTON\nST 1\nCAPTURE " + Path("cap.txt") + "\nCAPTUREOFF\nPC 400\nPRINTOFF\nST 1\nPC 401\n");
  const auto printed = File("printer.txt");
  EXPECT_THAT(printed, Contains(StartsWith("PC=0202 A=A5")));
  EXPECT_THAT(printed, Contains("Output being captured in file " + Path("cap.txt")));
  EXPECT_THAT(printed, Contains("Capture file closed"));
  EXPECT_THAT(printed, Contains("PC value specified is out of legal address range."));
  EXPECT_THAT(printed, Not(Contains(StartsWith("PC=0204"))));  // after PRINTOFF
  // PRINTOFF must hand the machine's messages back to the session's own sink.
  EXPECT_EQ(session_.machine.hooks.messages, &session_.sink);
}

TEST_F(Capture, MessagesEchoedToThePrinterStillCountAsFailures) {
  Services(session_.context).printer.SetSetting(Path("printer.txt"));
  Run("PRINTON\nNOSUCH\n");
  EXPECT_THAT(File("printer.txt"), Contains("No such command."));
  // The failure flag is kept by the session's sink, so a message has to reach it as a failure even
  // with the echo in between.
  EXPECT_TRUE(session_.sink.Failed());
}

TEST_F(Capture, PrinterThatCannotBeOpenedLeavesEchoOff) {
  Services(session_.context).printer.SetSetting(Path("no/dir/printer"));
  EXPECT_THAT(Run("PRINTON\n"), ElementsAre(std::string(kPrinterMissing)));
  EXPECT_FALSE(session_.context.state.printerEcho);
}

}  // namespace
}  // namespace zev
