// The software pod on its own: its levels file, its log, and the protocol
// seen from the wires (data on AUTO FEED, clock on SELECT IN, reset on INIT,
// the answer on ERROR).
#include "platform/sim_pod_port.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace plat {
namespace {

// The expected levels are compared only when the text is readable; the refused cases leave them at
// their defaults.
struct LevelsCase {
  const char* text;
  bool readable;
  SimPodLevels expected;
};

// Starts from the default levels and applies one change, so a case names just the fields its text
// sets. The lambdas passed in must capture nothing, as they are converted to a plain function
// pointer.
SimPodLevels With(void (*change)(SimPodLevels&)) {
  SimPodLevels levels;
  change(levels);
  return levels;
}

class SimPodLevelsTest : public ::testing::TestWithParam<LevelsCase> {};

TEST_P(SimPodLevelsTest, ReadsTheFile) {
  const LevelsCase& c = GetParam();
  std::string error;
  const auto levels = ParseSimPodLevels(c.text, error);
  ASSERT_EQ(levels.has_value(), c.readable) << c.text;
  if (levels) {
    EXPECT_EQ(*levels, c.expected) << c.text;
  } else {
    EXPECT_NE(error.find("levels.txt line "), std::string::npos);
  }
}

// Port A is read as hex, so 5a is 0x5A and 100 is too large for its eight bits. Port B has two
// bits, so 3 passes and 4 is refused. VERSION is decimal. Names match in either case, comments and
// CRLF line ends are accepted, and a missing, extra or malformed value makes the text unreadable.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimPodLevelsTest,
    ::testing::Values(
        LevelsCase{"", true, {}},
        LevelsCase{"# only a comment\n\n", true, {}},
        LevelsCase{"PORTA 5a\nportb 3 # both\n", true, With([](SimPodLevels& l) { l.portA = 0x5A, l.portB = 3; })},
        LevelsCase{"RESET 0\r\nIRQ 0\r\n", true, With([](SimPodLevels& l) { l.reset = false, l.irq = false; })},
        LevelsCase{"VERSION 15\nRESPONDING 0\n", true,
                   With([](SimPodLevels& l) { l.version = 15, l.responding = false; })},
        LevelsCase{"UNSTABLE 4\n", true, With([](SimPodLevels& l) { l.unstable = 4; })},
        LevelsCase{"unstable always\n", true, With([](SimPodLevels& l) { l.unstable = kNeverSettles; })},
        LevelsCase{"PORTA 100\n", false, {}},
        LevelsCase{"PORTB 4\n", false, {}},
        LevelsCase{"RESET 2\n", false, {}},
        LevelsCase{"RESET\n", false, {}},
        LevelsCase{"PORTA 12 34\n", false, {}},
        LevelsCase{"PORTC 1\n", false, {}},
        LevelsCase{"VERSION 1x\n", false, {}}));

TEST(SimPodLevelsTest, TheFileItWritesReadsBackTheSame) {
  SimPodLevels levels;
  levels.portA = 0xC3;
  levels.irq = false;
  levels.unstable = kNeverSettles;
  std::string error;
  EXPECT_EQ(ParseSimPodLevels(SimPodLevelsText(levels), error), levels) << error;
}

// The control register values a PC program writes for one pod transfer.
constexpr std::uint8_t kIdle = 6, kDataOne = 4, kClockZero = 14, kClockOne = 12;

// Sends a word highest bit first and collects the sixteen answer bits in the same order. Data is
// set while the clock is idle, held while bit 3 of the control value raises the clock, and then
// returned to idle. A one is sent with bit 1 clear, since AUTO FEED is inverted on the wire: 4
// then 12 for a one, 6 then 14 for a zero. Bit 2 stays set throughout, because clearing it pulls
// INIT low and resets the pod.
std::uint16_t Exchange(SimPodPort& pod, std::uint16_t word) {
  std::uint16_t answer = 0;
  for (int i = 15; i >= 0; --i) {
    const bool one = (word >> i) & 1;
    pod.WriteControl(one ? kDataOne : kIdle);
    pod.WriteControl(one ? kClockOne : kClockZero);
    pod.WriteControl(kIdle);
    // The answer bit is read after the clock has returned to idle; ERROR is bit 3 of the status.
    answer = static_cast<std::uint16_t>(answer << 1 | ((pod.ReadStatus() >> 3) & 1));
  }
  return answer;
}

// A word has a register number in its high byte and a value in its low byte. The answer has the
// port A pins in its high byte and the port B pins in its two lowest bits, and shows the pins as
// they were before the word took effect. So 5 shows one exchange later, as 0xF5: F from outside
// and 5 from the latch. Likewise PB1 turns 0x1D into 0x1F.
TEST(SimPodPortTest, AnswersWithItsPinsAndTakesTheWordsItIsSent) {
  SimPodPort pod;
  SimPodLevels levels;
  levels.portA = 0xF0;
  levels.portB = 1;
  pod.SetLevels(levels);
  EXPECT_EQ(Exchange(pod, 0x040F), 0xF01D);  // DDRA := $0F: PA3-0 outputs now
  EXPECT_EQ(Exchange(pod, 0x0005), 0xF01D);  // PORTA := 5, latched after this answer
  EXPECT_EQ(Exchange(pod, 0x0C00), 0xF51D);
  EXPECT_EQ(Exchange(pod, 0x0502), 0xF51D);
  EXPECT_EQ(Exchange(pod, 0x0102), 0xF51D);  // PB1 output, PB0 input from outside
  EXPECT_EQ(Exchange(pod, 0x0C00), 0xF51F);
  EXPECT_EQ(pod.PinsA(), 0xF5);
  EXPECT_EQ(pod.PinsB(), 3);
  EXPECT_EQ(std::vector<std::uint16_t>(pod.Received().begin(), pod.Received().end()),
            (std::vector<std::uint16_t>{0x040F, 0x0005, 0x0C00, 0x0502, 0x0102, 0x0C00}));
}

TEST(SimPodPortTest, ResetStartsAFreshWordAndMakesThePinsInputs) {
  SimPodPort pod;
  Exchange(pod, 0x04FF);
  Exchange(pod, 0x00AA);
  // Half a word, then INIT low.
  for (int i = 0; i < 5; ++i) {
    // Five clocks leave a word unfinished. If the reset did not drop these bits, every later word
    // would be shifted by five places.
    pod.WriteControl(kClockOne);
    pod.WriteControl(kIdle);
  }
  // 3 has bit 2 clear, which takes INIT low; the idle value that follows lets it go high again.
  pod.WriteControl(3);
  pod.WriteControl(kIdle);
  EXPECT_EQ(Exchange(pod, 0x0C00), 0x001C);  // the latch stays, the directions go
  Exchange(pod, 0x04FF);
  // Making the pins outputs again brings back 0xAA, which shows that the reset had kept the latch.
  EXPECT_EQ(Exchange(pod, 0x0C00) >> 8, 0xAA);
}

TEST(SimPodPortTest, ErrorLineAsksForAttentionWhileTheInputsAreNew) {
  SimPodPort pod;
  EXPECT_EQ(pod.ReadStatus() & 0x08, 0x08);
  Exchange(pod, 0x0C00);
  EXPECT_EQ(pod.ReadStatus() & 0x08, 0x08);
  SimPodLevels levels;
  levels.irq = false;
  pod.SetLevels(levels);
  // The new IRQ level has not been reported yet, so ERROR goes low until an exchange has carried
  // it.
  EXPECT_EQ(pod.ReadStatus() & 0x08, 0);
  // IRQ is bit 3 of the answer, so the usual 0x1C drops by 8 to 0x14.
  EXPECT_EQ(Exchange(pod, 0x0C00), 0x0014);
  EXPECT_EQ(pod.ReadStatus() & 0x08, 0x08);
}

TEST(SimPodPortTest, WithoutPowerEveryLineFloatsHigh) {
  SimPodPort pod;
  SimPodLevels levels;
  levels.responding = false;
  pod.SetLevels(levels);
  // With the line floating high, status bit 3 reads 1 at each of the sixteen samples, and the word
  // that was sent is not recorded.
  EXPECT_EQ(Exchange(pod, 0x04FF), 0xFFFF);
  EXPECT_EQ(pod.ReadStatus(), kUnconnectedStatus);
  EXPECT_TRUE(pod.Received().empty());
}

class SimPodFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("kit_sim_pod_" + std::to_string(getpid()));
    // Removes what an earlier run with the same process id may have left. The folder is not
    // created here, because one test expects the pod to make it and another puts a plain file in
    // its place.
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Read(const char* name) const {
    std::ifstream in(folder_ / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // pod looks at it.
  void WriteLevels(const std::string& text) const { std::ofstream(folder_ / kSimPodLevelsFile) << text; }
  std::filesystem::path folder_;
};

TEST_F(SimPodFolderTest, MakesTheFolderWithALevelsFileAndLogsEachWord) {
  PrinterPortOpening opened = OpenSimPodPort((folder_ / "pod").string());
  ASSERT_NE(opened.port, nullptr) << opened.error;
  EXPECT_EQ(Read("pod/levels.txt"), SimPodLevelsText({}));
  // The cast is unchecked and relies on a successful OpenSimPodPort handing back a SimPodPort.
  auto& pod = static_cast<SimPodPort&>(*opened.port);
  pod.WriteControl(3);
  pod.WriteControl(kIdle);
  Exchange(pod, 0x043C);
  Exchange(pod, 0x0C00);
  // The log is read while the pod is still open, so each entry has to reach the file as it is
  // made. The reset comes from the control value 3, and port A stays 00 because its latch is still
  // 0.
  EXPECT_EQ(Read("pod/transfers.log"),
            "levels 00 0 reset 1 irq 1\n"
            "reset\n"
            "04 3C DDRA answer 001C\n"
            "0C 00 STATUS answer 001C\n");
}

TEST_F(SimPodFolderTest, ReadsTheLevelsAgainWhenTheFileChanges) {
  std::filesystem::create_directories(folder_);
  WriteLevels("PORTA 01\n");
  // The pod reads this variable through the lambda, so the test moves time forward without
  // sleeping. It must be declared before the pod and outlive it.
  std::int64_t now = 0;
  SimPodPort pod(folder_, [&] { return now; });
  EXPECT_EQ(pod.Levels().portA, 0x01);
  WriteLevels("PORTA 80\nRESET 0\n");
  EXPECT_EQ(pod.Levels().portA, 0x01);  // not looked at yet
  // Moves the clock on by exactly one check interval, which is enough for the pod to look at the
  // file again.
  now += SimPodPort::kLevelsCheckUs;
  EXPECT_EQ(pod.ReadStatus() & 0x08, 0x08);  // nothing reported yet: no attention
  EXPECT_EQ(pod.Levels().portA, 0x80);
  EXPECT_FALSE(pod.Levels().reset);
  // A broken file keeps the levels and says why in the log.
  WriteLevels("PORTA 80\nRESET maybe\n");
  now += SimPodPort::kLevelsCheckUs;
  pod.ReadStatus();
  EXPECT_EQ(pod.Levels().portA, 0x80);
  EXPECT_NE(Read(kSimPodLogFile).find("levels.txt line 2: cannot read \"RESET maybe\" (levels kept)"),
            std::string::npos);
}

TEST_F(SimPodFolderTest, AFileWhereTheFolderShouldBeIsRefused) {
  std::ofstream(folder_.string()) << "x";
  const PrinterPortOpening opened = OpenSimPodPort(folder_.string());
  EXPECT_EQ(opened.port, nullptr);
  EXPECT_NE(opened.error.find("Cannot use the sim-pod folder " + folder_.string()), std::string::npos)
      << opened.error;
  std::filesystem::remove(folder_);
}

}  // namespace
}  // namespace plat
