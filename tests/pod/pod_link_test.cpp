// The pod link against the software pod: every transfer goes bit by bit
// through the printer-port registers, as it does with a real pod.
#include "pod/pod_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pod/pod_command.h"
#include "pod_rig.h"
#include "simcore/run_control.h"

namespace zev::testing {
namespace {

using ::testing::ElementsAre;

constexpr std::string_view kChipInReset = "RESET on pod is low - chip in reset state";

// Consecutive repeats of a word taken out: one entry per transfer.
std::vector<std::uint16_t> Transfers(const std::vector<std::uint16_t>& words) {
  // The pod link repeats a word until two answers agree, so 0200 0200 0C00 0C00 becomes 0200 0C00.
  // Two transfers of the same word in a row also merge into one entry.
  std::vector<std::uint16_t> distinct;
  for (std::uint16_t word : words)
    if (distinct.empty() || distinct.back() != word) distinct.push_back(word);
  return distinct;
}

class PodLinkTest : public ::testing::Test, public PodRig {};

TEST_F(PodLinkTest, DetectsThePodAndShowsItsVersionLine) {
  plat::SimPodLevels levels;
  levels.portA = 0x3C;
  levels.portB = 1;
  Levels(levels);
  // PodDetect returns true when the pod is missing, so false is the good result here.
  EXPECT_FALSE(pod.PodDetect());
  EXPECT_TRUE(pod.PodEnabled());
  EXPECT_TRUE(machine.PodAttached);
  EXPECT_EQ(pod.PodVersion(), 1);
  EXPECT_EQ(screen.state, "POD:ENABLED");
  EXPECT_EQ(machine.INPUTA, 0x3C);
  EXPECT_EQ(machine.INPUTB, 1);
  messages.lines.clear();
  PodStatusCommand(pod);
  EXPECT_THAT(messages.lines, ElementsAre("PortA - 3C PortB - 01 Reset - 1 Irq - 1 Version - 01"));
  EXPECT_EQ(Transfers(NewWords()).back(), 0x0200);  // the version query
}

TEST_F(PodLinkTest, MissingPodIsSwitchedOffAndKeepsTheSimulatedInputs) {
  struct Case {
    const char* name;
    plat::SimPodLevels levels;
  };
  plat::SimPodLevels unpowered;
  unpowered.responding = false;  // $FFFF: version 15
  plat::SimPodLevels versionZero;
  versionZero.version = 0;
  versionZero.reset = versionZero.irq = false;  // all lines low
  for (const Case& c : {Case{"no answer", unpowered}, Case{"version 0", versionZero}}) {
    // A rig of its own for each case, so the second detection does not start from the state the
    // first one left.
    PodRig rig;
    rig.Levels(c.levels);
    // Planted before the detection: a rejected answer must not be copied into the simulated
    // inputs.
    rig.machine.INPUTA = 0x12;
    EXPECT_TRUE(rig.pod.PodDetect()) << c.name;
    EXPECT_FALSE(rig.machine.PodAttached) << c.name;
    EXPECT_EQ(rig.screen.state, "POD:missing") << c.name;
    EXPECT_EQ(rig.machine.INPUTA, 0x12) << c.name;
    // The version 0 pod answers with both lines low, yet the IRQ pin and the reset level must read
    // high, because the lines of a rejected pod do not count.
    EXPECT_EQ(rig.machine.IrqPin, 1) << c.name;
    EXPECT_TRUE(rig.pod.PodResetLevel()) << c.name;
    rig.messages.lines.clear();
    PodStatusCommand(rig.pod);
    EXPECT_THAT(rig.messages.lines, ElementsAre(std::string(kPodNotResponding), std::string(kPodNotAttached)))
        << c.name;
    EXPECT_EQ(rig.screen.state, "POD:missing") << c.name;
  }
}

TEST_F(PodLinkTest, ResetLineLowIsReportedOnceUntilSeenHighAgain) {
  pod.PodDetect();
  plat::SimPodLevels levels;
  levels.reset = false;
  Levels(levels);
  pod.StatusRead();
  // The second read finds the line still low and must add no message. Only a read that sees it
  // high arms the report again, which brings the count to 2 at the end.
  pod.StatusRead();
  EXPECT_EQ(messages.Count(kPodCausedReset), 1);
  EXPECT_TRUE(pod.ResetLineLow());
  levels.reset = true;
  Levels(levels);
  pod.StatusRead();
  EXPECT_FALSE(pod.ResetLineLow());
  levels.reset = false;
  Levels(levels);
  pod.StatusRead();
  EXPECT_EQ(messages.Count(kPodCausedReset), 2);
}

// LDA #$20 / LDX #0 / DECX / BNE / DECA / BNE: 16K steps, then BRA * with
// a breakpoint, so a run that the pod fails to stop still ends.
const std::vector<std::uint8_t> kCountdown = {0xA6, 0x20, 0xAE, 0x00, 0x5A, 0x26, 0xFD,
                                              0x4A, 0x26, 0xF8, 0x20, 0xFE};

TEST_F(PodLinkTest, ResetLineLowStopsAFreeRunAndHoldsTheChip) {
  LoadProgram(kCountdown);
  ASSERT_TRUE(pod.PodEnabled());
  // The code starts at $200 and BRA * is its eleventh byte, hence $20A.
  machine.Breakpoints.Set(0x20A, 'B', 0);
  plat::SimPodLevels levels;
  levels.reset = false;
  // The test does not read the status after this change, so the run itself has to notice the line.
  Levels(levels);
  RunMarkers markers;
  FreeRun(machine, markers, std::nullopt);
  EXPECT_EQ(messages.Count(kPodCausedReset), 1);
  EXPECT_EQ(machine.PC, 0x200);  // reset, not at the breakpoint
  messages.lines.clear();
  // While the line stays low, a step prints only the reason and leaves PC at the reset address.
  StepCount(machine, 1);
  EXPECT_THAT(messages.lines, ElementsAre(std::string(kChipInReset)));
  EXPECT_EQ(machine.PC, 0x200);
}

// Counterpart of the test above: with the same program and breakpoint but RESET left high, the run
// must get all the way to $20A.
TEST_F(PodLinkTest, FreeRunWithoutPodEventsReachesItsBreakpoint) {
  LoadProgram(kCountdown);
  machine.Breakpoints.Set(0x20A, 'B', 0);
  RunMarkers markers;
  FreeRun(machine, markers, std::nullopt);
  EXPECT_EQ(machine.PC, 0x20A);
  EXPECT_EQ(messages.Count(kPodCausedReset), 0);
}

// A key that arrives after the run's first poll.
class KeyAtOnce : public KeyPoll {
 public:
  // The first call compares 1 > 1 and gives false; later calls give true, so the key stays
  // waiting.
  bool TakeWaitingKey() override { return ++polls > 1; }
  int polls = 0;
};

TEST_F(PodLinkTest, KeyStopsAFreeRunRightAfterAPortRead) {
  LoadProgram({0xB6, 0x00, 0x20, 0xFC});  // LDA PORTA, BRA back
  KeyAtOnce keys;
  machine.hooks.keys = &keys;
  const std::uint32_t before = machine.CycleCounter;
  RunMarkers markers;
  FreeRun(machine, markers, std::nullopt);
  EXPECT_EQ(messages.Count("Operator interrupt."), 1);
  EXPECT_LT(machine.CycleCounter - before, 40u);  // not thousands of port reads later
}

TEST_F(PodLinkTest, PortAInputRiseRaisesTheInterruptOnlyWithIrqHigh) {
  for (bool irqHigh : {true, false}) {
    PodRig rig;
    plat::SimPodLevels levels;
    levels.irq = irqHigh;
    rig.Levels(levels);
    rig.pod.PodDetect();
    // Set in both rounds, so the level of the IRQ line is the only difference between them. Bit
    // 0x08 of the kIcsr cell is the request checked below; writing 0x80 leaves it clear before PA0
    // rises.
    rig.machine.memory.cells[kMor] = kMorPirq;
    rig.machine.memory.cells[kIcsr] = 0x80;  // the IRQ line's own edge forgotten
    levels.portA = 0x01;  // PA0 rises, PA1-3 stay low
    rig.Levels(levels);
    rig.pod.StatusRead();
    EXPECT_EQ(rig.machine.INPUTA, 0x01);
    EXPECT_EQ((rig.machine.memory.cells[kIcsr] & 0x08) != 0, irqHigh) << "IRQ " << irqHigh;
  }
}

TEST_F(PodLinkTest, IrqFallingEdgeRequestsTheInterrupt) {
  pod.PodDetect();
  EXPECT_EQ(machine.memory.cells[kIcsr] & 0x08, 0);
  plat::SimPodLevels levels;
  levels.irq = false;
  Levels(levels);
  pod.StatusRead();
  EXPECT_EQ(machine.IrqPin, 0);
  EXPECT_NE(machine.memory.cells[kIcsr] & 0x08, 0);
  // Drops the request left by the falling edge; otherwise the last check would find the old bit
  // 0x08 and say nothing about the rising edge.
  machine.memory.cells[kIcsr] = 0x80;
  levels.irq = true;
  Levels(levels);
  pod.StatusRead();  // the rising edge requests nothing
  EXPECT_EQ(machine.IrqPin, 1);
  EXPECT_EQ(machine.memory.cells[kIcsr] & 0x08, 0);
}

TEST_F(PodLinkTest, ProgramPortWritesReachThePodInOrder) {
  // DDRA := $FF, PORTA := $55, DDRB := 2, PORTB := 2.
  LoadProgram({0xA6, 0xFF, 0xB7, 0x04, 0xA6, 0x55, 0xB7, 0x00, 0xA6, 0x02, 0xB7, 0x05, 0xB7, 0x01});
  // Throws away the words sent while loading and resetting, so the comparison sees the program's
  // own writes only.
  NewWords();
  StepCount(machine, 7);
  // The high byte of a word is the register address and the low byte the value: storing $FF at $04
  // sends 0x04FF.
  EXPECT_THAT(Transfers(NewWords()), ElementsAre(0x04FF, 0x0055, 0x0502, 0x0102));
  EXPECT_EQ(Sim().PinsA(), 0x55);
  EXPECT_EQ(Sim().PinsB(), 0x02);
}

TEST_F(PodLinkTest, PortReadReturnsPinsWithOutputsReadBack) {
  // DDRA := $0F, PORTA := $05, LDA PORTA.
  plat::SimPodLevels levels;
  // The outside levels of the low four pins (3) differ on purpose from the driven value (5). A
  // read that ignored the directions would give $A3 instead of $A5.
  levels.portA = 0xA3;
  Levels(levels);
  LoadProgram({0xA6, 0x0F, 0xB7, 0x04, 0xA6, 0x05, 0xB7, 0x00, 0xB6, 0x00});
  StepCount(machine, 5);
  EXPECT_EQ(machine.A, 0xA5);  // PA7-4 from outside, PA3-0 as driven
  EXPECT_EQ(Transfers(NewWords()).back(), 0x0C00);  // the read asked for the status first
}

TEST_F(PodLinkTest, BouncingAnswerIsReadAgainUntilItSettles) {
  pod.PodDetect();
  plat::SimPodLevels levels;
  levels.portA = 0x10;
  levels.unstable = 3;
  Levels(levels);
  // Empties the count of received words, so that the detection's own exchanges are not added to
  // the five expected below.
  NewWords();
  pod.StatusRead();
  EXPECT_EQ(NewWords().size(), 5u);  // three bounces, then two equal answers
  EXPECT_EQ(machine.INPUTA, 0x10);
  EXPECT_TRUE(pod.PodEnabled());
}

TEST_F(PodLinkTest, AnswerThatNeverSettlesSwitchesThePodOff) {
  pod.PodDetect();
  plat::SimPodLevels levels;
  levels.unstable = plat::kNeverSettles;
  Levels(levels);
  NewWords();
  // Plays the last known inputs, which must survive when the link gives up.
  machine.INPUTA = 0x77;
  messages.lines.clear();
  pod.StatusRead();
  // The retries are bounded: after kMaxExchanges words the link prints one message and detaches
  // the pod instead of looping for ever.
  EXPECT_EQ(NewWords().size(), static_cast<std::size_t>(Pod::kMaxExchanges));
  EXPECT_THAT(messages.lines, ElementsAre(std::string(kPodUnsettled)));
  EXPECT_FALSE(machine.PodAttached);
  EXPECT_EQ(screen.state, "POD:missing");
  EXPECT_EQ(machine.INPUTA, 0x77);
}

TEST_F(PodLinkTest, AttentionWhenTheInputsChange) {
  pod.PodDetect();
  // Lets the answer hold run out, so that the next question gets a fresh answer; Levels does the
  // same by itself.
  clock.Advance(1);
  EXPECT_FALSE(pod.PodAttention());
  plat::SimPodLevels levels;
  levels.portA = 0x80;
  Levels(levels);
  EXPECT_TRUE(pod.PodAttention());
  // Reading the status takes over the new inputs, and that ends the attention: the same levels no
  // longer count as a change.
  pod.StatusRead();
  clock.Advance(1);
  EXPECT_FALSE(pod.PodAttention());
  EXPECT_EQ(machine.INPUTA, 0x80);
}

TEST_F(PodLinkTest, PortArgumentIsCheckedAndAMissingPortKeepsTheOldOne) {
  pod.PodDetect();
  messages.lines.clear();
  // 4, 0 and no argument are refused with one and the same message. Port 2 is a valid number, but
  // the rig has no port there, so it gets a different message; the link stays on port 1
  // throughout.
  PodPortCommand(pod, 4u);
  PodPortCommand(pod, 0u);
  PodPortCommand(pod, std::nullopt);
  PodPortCommand(pod, 2u);
  EXPECT_THAT(messages.lines, ElementsAre(std::string(kSpecifyPort), std::string(kSpecifyPort),
                                          std::string(kSpecifyPort), "Port 2 does not exist."));
  EXPECT_EQ(pod.PodPort(), 1);
}

TEST_F(PodLinkTest, PortCommandMovesToAnotherPortAndSendsTheDirections) {
  pod.PodDetect();
  // Both directions are set before the move. The pod on port 3 has seen neither write, so the link
  // must send them again there, ahead of the version query 0x0200.
  PokeCell(machine, kDdrA, 0xF0);
  PokeCell(machine, kDdrB, 0x01);
  messages.lines.clear();
  PodPortCommand(pod, 3u);
  EXPECT_EQ(pod.PodPort(), 3);
  // NewWords follows port 1 only, so the words of port 3 are taken directly from its pod, from the
  // first one received.
  EXPECT_THAT(Transfers({Sim(3).Received().begin(), Sim(3).Received().end()}), ElementsAre(0x04F0, 0x0501, 0x0200));
  EXPECT_THAT(messages.lines, ElementsAre("PortA - 00 PortB - 00 Reset - 1 Irq - 1 Version - 01"));
  EXPECT_EQ(screen.state, "POD:ENABLED");
}

// The control register values of one transfer, bit by bit.
class RecordingPort final : public plat::PrinterPort {
 public:
  void WriteData(std::uint8_t) override {}
  void WriteControl(std::uint8_t value) override { controls.push_back(value); }
  std::uint8_t ReadStatus() override {
    ++reads;
    // Serves the answer from the highest bit down, on status bit 0x08: read 1 shifts by 15, read
    // 16 by 0, and read 17 would start over. For 0xA51C the first reads give 0x08, 0, 0x08, 0.
    return static_cast<std::uint8_t>((answer >> (15 - (reads - 1) % 16)) & 1 ? 0x08 : 0);
  }
  std::vector<std::uint8_t> controls;
  int reads = 0;
  std::uint16_t answer = 0;
};

TEST(PodExchangeTest, ClocksEachBitAndReadsTheAnswerAfterIt) {
  plat::FakeClock clock;
  RecordingPort* recording = nullptr;
  plat::PrinterPortBank bank(plat::PrinterPortSettings(), [&](const plat::PrinterPortSetting&) {
    auto port = std::make_unique<RecordingPort>();
    // The bank takes ownership in the next statement, so this plain pointer is good only as long
    // as the bank lives.
    recording = port.get();
    return plat::PrinterPortOpening{std::move(port), {}};
  });
  Machine machine;
  Pod pod(machine, bank, clock);
  // The port is opened on first use; without this call the recording pointer would still be null
  // in the next line.
  pod.Port();
  recording->answer = 0xA51C;
  EXPECT_EQ(pod.PodExchange(0x80, 0x01), 0xA51C);
  // The two arguments form the word 0x8001, and each of its 16 bits takes three control writes:
  // data, the same with the clock bit 8 added, then idle 6. A one is sent as 4 and 12, a zero as 6
  // and 14.
  ASSERT_EQ(recording->controls.size(), 48u);
  EXPECT_EQ(recording->reads, 16);
  // Bit 15 is 1: data 1, clock active, idle; bit 14 is 0: data 0 (idle),
  // clock active, idle; bit 0 is 1 again.
  EXPECT_THAT(std::vector<std::uint8_t>(recording->controls.begin(), recording->controls.begin() + 6),
              ElementsAre(4, 12, 6, 6, 14, 6));
  EXPECT_THAT(std::vector<std::uint8_t>(recording->controls.end() - 3, recording->controls.end()),
              ElementsAre(4, 12, 6));
  recording->controls.clear();
  const auto before = clock.NowMs();
  // The recorded values were cleared first, so 3 and the idle 6 are the reset's own writes. The 40
  // ms pass on the fake clock, not in real time.
  pod.PodReset();
  EXPECT_THAT(recording->controls, ElementsAre(3, 6));
  EXPECT_EQ(clock.NowMs() - before, 40);
}

}  // namespace
}  // namespace zev::testing
