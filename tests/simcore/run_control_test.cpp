// The run loops: what ends each of them, with which message, and how often
// they look at the keyboard and the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "simcore/execute.h"
#include "simcore/machine.h"
#include "simcore/run_control.h"

namespace zev {
namespace {

using ::testing::ElementsAre;
using ::testing::Each;
using ::testing::StartsWith;

// The DEBUG window as lines; a location prefix joins the line it starts.
class Lines : public MessageOutput {
 public:
  void Write(std::string_view text) override { partial_ += text; }
  void WriteLine(std::string_view text) override {
    all.push_back(partial_ + std::string(text));
    partial_.clear();
  }
  // Everything but the register lines.
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    for (const auto& line : all) {
      // Searching backwards from position 0 tests the start of the line alone. Register lines
      // begin with "PC=", while the message "PC value undefined..." begins with "PC " and is
      // therefore kept as a message.
      if (line.rfind("PC=", 0) != 0) messages.push_back(line);
    }
    return messages;
  }
  int RegisterLines() const {
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](const std::string& line) {
      return line.rfind("PC=", 0) == 0;
    }));
  }
  std::vector<std::string> all;

 private:
  std::string partial_;
};

// Told every executed step's cycles: counts steps and sees the display flag.
class StepWatch : public WaitClock {
 public:
  explicit StepWatch(const Machine& machine) : machine_(machine) {}
  // The cycle count is ignored. Each call adds one entry, so the length of the list is the number
  // of steps reported, which is what Steps() returns.
  void WaitCountdown(std::uint32_t) override { frozen.push_back(machine_.DisplayFrozen); }
  std::vector<bool> frozen;

 private:
  const Machine& machine_;
};

// A keyboard that has a key waiting from poll number `keyAt` on.
class Keys : public KeyPoll {
 public:
  // Polls are counted from 1, and once the key is waiting it stays so at later polls. The default
  // keyAt is far beyond what these runs reach.
  bool TakeWaitingKey() override { return ++polls >= keyAt; }
  int polls = 0;
  int keyAt = 1 << 30;
};

class RunControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMachine(m);
    m.hooks.messages = &lines;
    m.hooks.wait = &steps;
    m.hooks.keys = &keys;
  }
  void Load(std::uint16_t address, std::vector<std::uint8_t> bytes) {
    // PokeCell takes the command path, which can fill the EPROM at $200; a program's own store
    // there is refused.
    for (std::uint8_t byte : bytes) PokeCell(m, address++, byte);
  }
  // $200 LDA #0, $202 INCA, $203 BRA $202: runs for ever.
  void LoadCountingLoop() {
    // The offset FD is -3 from $205, which leads back to $202. LDA #0 has to come first, because
    // INCA on an uninitialized accumulator would halt the run.
    Load(0x200, {0xA6, 0x00, 0x4C, 0x20, 0xFD});
    m.PC = 0x200;
    DecodeAtPc(m);
    lines.all.clear();
  }
  int Steps() const { return static_cast<int>(steps.frozen.size()); }

  Machine m;
  Lines lines;
  StepWatch steps{m};
  Keys keys;
  RunMarkers markers;
};

TEST_F(RunControlTest, GoAtABreakpointRunsUntilThePcComesBack) {
  LoadCountingLoop();
  // Starting at $202 skips the LDA #0, so A gets its value by hand; otherwise INCA would stop the
  // run at once.
  m.A = 0;
  m.PC = 0x202;
  m.Breakpoints.Set(0x202, 'c', 0);
  // A breakpoint at the starting PC does not stop the run, since the PC is compared after an
  // instruction and not before the first. INCA and BRA execute, and the PC is then back at $202.
  FreeRun(m, markers, std::nullopt);
  EXPECT_EQ(m.PC, 0x202);
  EXPECT_EQ(m.A, 1);
  EXPECT_EQ(Steps(), 2);
  EXPECT_THAT(lines.Messages(), ElementsAre("Preset breakpoint encountered. "));
  EXPECT_EQ(lines.RegisterLines(), 1);  // printed once, by the halting step
  EXPECT_TRUE(m.ListingOn);
  EXPECT_FALSE(m.DisplayFrozen);
  EXPECT_FALSE(markers.freeRun);
}

TEST_F(RunControlTest, GoFromAnAddressDropsBit15) {
  LoadCountingLoop();
  m.Breakpoints.Set(0x203, 'c', 0);
  // 8200 & 7FFF = 200, so the run starts at the LDA; LDA and INCA lead to $203 with A = 1.
  FreeRun(m, markers, 0x8200);
  EXPECT_EQ(m.PC, 0x203);
  EXPECT_EQ(m.A, 1);

  lines.all.clear();
  // Here there is no bit 15 to drop, and the address itself is refused as an undefined PC.
  FreeRun(m, markers, 0x400);
  EXPECT_THAT(lines.Messages(),
              ElementsAre("PC value undefined, check vectors and reset processor."));
}

struct StopCase {
  const char* name;
  std::vector<std::uint8_t> program;  // at $200
  std::function<void(Machine&)> arrange;
  std::vector<std::string> messages;
  std::uint16_t pc;  // where the run stopped
};

// Every way a free run ends, with the PC it leaves: after the instruction for
// breakpoints and watches, on the refused instruction for failed checks.
const StopCase kStopCases[] = {
    {"breakpoint", {0x9D, 0x9D, 0x9D}, [](Machine& m) { m.Breakpoints.Set(0x202, 'c', 0); },
     {"Preset breakpoint encountered. "}, 0x202},
    {"write watch", {0xA6, 0x07, 0xB7, 0xE0, 0x9D}, [](Machine& m) { m.Breakpoints.Set(0xE0, 'c', 0); },
     {"At location 00E0 - MEMORY write watch encountered."}, 0x204},
    {"accumulator XX", {0x4C}, [](Machine&) {}, {"Attempt to use the uninitialized (XX) accumulator."}, 0x200},
    {"undefined opcode", {0x9D, 0x31}, [](Machine&) {},
     {"Unimplemented opcode encountered - consult system programmer."}, 0x201},
    {"XX opcode", {0x9D}, [](Machine&) {},
     {"At location 0201 - Attempt to use uninitialized (XX) memory.", "Uninitialized (XX) opcode."}, 0x201},
    {"read of RAM never written", {0xB6, 0xE0}, [](Machine&) {},
     {"At location 00E0 - Attempt to use uninitialized (XX) memory."}, 0x200},
    {"store to EPROM", {0xA6, 0x01, 0xC7, 0x02, 0x00}, [](Machine&) {},
     {"At location 0200 - Attempt to write to a read-only memory."}, 0x202},
    {"accumulator breakpoint", {0xA6, 0x05, 0x9D, 0x9D}, [](Machine& m) { m.BreakA = {true, 5}; },
     {"Breakpoint on Accumulator encountered."}, 0x202},
    {"index breakpoint", {0xAE, 0x33, 0x9D, 0x9D}, [](Machine& m) { m.BreakX = {true, 0x33}; },
     {"Breakpoint on X register encountered."}, 0x202},
    {"stack breakpoint", {0xAD, 0x00, 0x9D}, [](Machine& m) { m.BreakSp = {true, 0xFD}; },
     {"Breakpoint on Stack Pointer encountered."}, 0x202},
    {"STOP", {0x9D, 0x8E}, [](Machine&) {}, {"STOP mode entered."}, 0x201},
};

// The expected PCs follow from instruction lengths. In the write watch row LDA #7 fills $200-$201
// and STA $E0 fills $202-$203, so halting after the store leaves $204. In the stack row BSR pushes
// a two-byte return address, which moves SP from FF to FD and meets the breakpoint with the PC at
// $202.
TEST_F(RunControlTest, EveryStopReasonEndsAFreeRunWithItsMessage) {
  for (const StopCase& c : kStopCases) {
    SCOPED_TRACE(c.name);
    // Each row needs a fresh machine. The XX opcode row, for example, expects $201 to be
    // unwritten, although the row before it loaded $31 there.
    InitMachine(m);
    m.hooks.messages = &lines;
    Load(0x200, c.program);
    m.PC = 0x200;
    c.arrange(m);
    lines.all.clear();
    FreeRun(m, markers, std::nullopt);
    EXPECT_EQ(lines.Messages(), c.messages);
    EXPECT_EQ(m.PC, c.pc);
  }
}

TEST_F(RunControlTest, RegisterBreakpointsFireOnce) {
  LoadCountingLoop();
  m.BreakA = {true, 5};
  StepForever(m);
  EXPECT_EQ(m.A, 5);
  EXPECT_FALSE(m.BreakA.armed);
  EXPECT_THAT(lines.Messages(), ElementsAre("Breakpoint on Accumulator encountered."));

  // A passes 5 again every 512 steps; only the key stops this run.
  lines.all.clear();
  // StepForever has already polled the keyboard, so the key is placed relative to the current
  // count and ends the run at its second poll.
  keys.keyAt = keys.polls + 2;
  FreeRun(m, markers, std::nullopt);
  EXPECT_THAT(lines.Messages(), ElementsAre("Operator interrupt."));
}

TEST_F(RunControlTest, FreeRunPollsTheKeyboardOnlyEveryFewThousandSteps) {
  LoadCountingLoop();
  keys.keyAt = 3;
  FreeRun(m, markers, std::nullopt);
  EXPECT_THAT(lines.Messages(), ElementsAre("Operator interrupt."));
  EXPECT_EQ(keys.polls, 3);
  // With one poll per interval, the third comes after more than two intervals of steps and no
  // later than the end of the third.
  EXPECT_GT(Steps(), 2 * static_cast<int>(kFreeRunPollInterval));
  EXPECT_LE(Steps(), 3 * static_cast<int>(kFreeRunPollInterval));

  // Single steps look at the keyboard after each one again.
  keys.polls = 0;
  keys.keyAt = 1 << 30;
  StepCount(m, 10);
  EXPECT_EQ(keys.polls, 10);
}

TEST_F(RunControlTest, DisplayIsFrozenOnlyDuringFreeRuns) {
  LoadCountingLoop();
  m.Breakpoints.Set(0x203, 'c', 0);
  FreeRun(m, markers, std::nullopt);
  RunUntil(m, markers, 0x202);
  // Splits the record in two: entries before this index come from the free runs, those after it
  // from the single-step commands.
  const int freeSteps = Steps();
  // Each() also accepts an empty list, so there must be recorded steps before the next check means
  // anything.
  ASSERT_GT(freeSteps, 0);
  EXPECT_THAT(steps.frozen, Each(true));

  StepCount(m, 3);
  StepUntil(m, 0x202);
  EXPECT_TRUE(std::none_of(steps.frozen.begin() + freeSteps, steps.frozen.end(),
                           [](bool frozen) { return frozen; }));
  EXPECT_FALSE(m.DisplayFrozen);
}

// A wait clock that is idle (no WAIT counting, no waveform) is not told of
// any step; every kind of run asks it again before its first step.
class IdleClock : public StepWatch {
 public:
  using StepWatch::StepWatch;
  // Runs sample this when they start, so changing the field between two runs is enough to switch
  // the clock on or off.
  bool Counting() const override { return counting; }
  bool counting = false;
};

TEST_F(RunControlTest, EveryRunArmsTheWaitClockOnlyWhileItCounts) {
  IdleClock clock{m};
  m.hooks.wait = &clock;
  // The target $3C0 lies outside the counting loop, so the two runs with a target end by the key
  // just as the others do.
  const std::vector<std::function<void()>> runs = {
      [&] { FreeRun(m, markers, std::nullopt); }, [&] { RunUntil(m, markers, 0x3C0); },
      [&] { StepCount(m, 3); }, [&] { StepUntil(m, 0x3C0); }, [&] { StepForever(m); }};
  LoadCountingLoop();
  keys.keyAt = 1;  // every run ends at its first key poll
  // Going from idle to counting and back shows both directions: a clock armed for one run must not
  // stay armed for the next.
  for (bool counting : {false, true, false}) {
    for (const auto& run : runs) {
      clock.frozen.clear();
      keys.polls = 0;
      clock.counting = counting;
      run();
      EXPECT_EQ(m.WaitClockArmed, counting);
      EXPECT_EQ(clock.frozen.empty(), !counting);
    }
  }
}

// What a script wait sees when it ends a run: which kind of run to resume.
class MarkerWatch : public WaitClock {
 public:
  explicit MarkerWatch(const RunMarkers& markers) : markers_(markers) {}
  // The markers have to be read from inside the run, because both are down again once it returns.
  void WaitCountdown(std::uint32_t) override { seen.push_back({markers_.freeRun, markers_.runUntil}); }
  std::vector<std::pair<bool, bool>> seen;

 private:
  const RunMarkers& markers_;
};

TEST_F(RunControlTest, RunMarkersTellGoFromGoTilWhileTheyRun) {
  LoadCountingLoop();
  MarkerWatch watch(markers);
  m.hooks.wait = &watch;
  m.Breakpoints.Set(0x203, 'c', 0);
  FreeRun(m, markers, std::nullopt);
  EXPECT_THAT(watch.seen, Each(std::pair(true, false)));
  watch.seen.clear();
  RunUntil(m, markers, 0x300);
  EXPECT_THAT(watch.seen, Each(std::pair(false, true)));
  // The target outlives the run; it is the runUntil flag that says whether it is still in use.
  EXPECT_EQ(markers.target, 0x300);
  watch.seen.clear();
  StepCount(m, 2);
  EXPECT_THAT(watch.seen, ElementsAre(std::pair(false, false), std::pair(false, false)));
  EXPECT_FALSE(markers.freeRun || markers.runUntil);
}

// LDA and INCA are the two steps that lead to $203. Reaching the target is not a halt, so no
// message appears and the run shows a single register line.
TEST_F(RunControlTest, GoTilStopsSilentlyAtItsTarget) {
  LoadCountingLoop();
  RunUntil(m, markers, 0x203);
  EXPECT_EQ(m.PC, 0x203);
  EXPECT_EQ(Steps(), 2);
  EXPECT_TRUE(lines.Messages().empty());
  EXPECT_THAT(lines.all, ElementsAre(StartsWith("PC=0203 A=01 ")));
  EXPECT_FALSE(markers.runUntil);
  EXPECT_EQ(markers.target, 0x203);
}

// The target is compared before the first step, so a run to the current PC executes nothing,
// whereas a breakpoint at the current PC lets the run go round once.
TEST_F(RunControlTest, GoTilToThePcRunsNothingButShowsTheRegisters) {
  LoadCountingLoop();
  RunUntil(m, markers, 0x200);
  EXPECT_EQ(Steps(), 0);
  EXPECT_THAT(lines.all, ElementsAre(StartsWith("PC=0200 ")));
}

// The halting step has already printed the registers, so RunUntil must not add a second line of
// its own.
TEST_F(RunControlTest, GoTilEndedByAHaltShowsTheRegistersOnce) {
  LoadCountingLoop();
  m.Breakpoints.Set(0x203, 'c', 0);
  RunUntil(m, markers, 0x300);
  EXPECT_EQ(m.PC, 0x203);
  EXPECT_EQ(lines.RegisterLines(), 1);
  EXPECT_THAT(lines.Messages(), ElementsAre("Preset breakpoint encountered. "));
}

// A pod that holds the chip's reset line low.
class PodInReset : public PodLink {
 public:
  bool ResetLineLow() override { return true; }
};

// A first step refused before it decodes prints no register line; GOTIL
// still shows one after the message, GO ends at the message alone.
TEST_F(RunControlTest, GoTilRefusedAtOnceShowsTheRegistersAfterTheMessage) {
  PodInReset pod;
  struct Case {
    const char* name;
    std::function<void(Machine&)> arrange;
    const char* message;
    const char* registers;
  };
  const Case cases[] = {
      {"undefined PC", [](Machine&) {}, "PC value undefined, check vectors and reset processor.", "PC=XXXX A=XX "},
      {"pod in reset",
       [&pod](Machine& m) {
         // A valid PC makes the low reset line the reason for the refusal, and it is also what the
         // register line then shows.
         m.PC = 0x200;
         m.PodAttached = true;
         m.hooks.pod = &pod;
       },
       "RESET on pod is low - chip in reset state", "PC=0200 A=XX "},
  };
  for (const Case& c : cases) {
    for (bool listing : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (listing ? " LISTON" : " LISTOFF"));
      InitMachine(m);
      // Replaces the fixture's hooks and drops a pod left by an earlier pass, so each pass starts
      // with the same hooks.
      m.hooks = DefaultHooks();
      m.hooks.messages = &lines;
      Load(0x200, {0x9D});
      c.arrange(m);
      m.ListingOn = listing;
      lines.all.clear();
      RunUntil(m, markers, 0x300);
      EXPECT_THAT(lines.all, ElementsAre(c.message, StartsWith(c.registers)));
      lines.all.clear();
      FreeRun(m, markers, std::nullopt);
      EXPECT_THAT(lines.all, ElementsAre(c.message));
    }
  }
}

TEST_F(RunControlTest, GoTilBeyondBit15RunsLikeGoAndWithoutTargetRunsNothing) {
  LoadCountingLoop();
  m.Breakpoints.Set(0x203, 'c', 0);
  // Unlike the start address of FreeRun, the target keeps its bit 15, so the breakpoint has to end
  // this run.
  RunUntil(m, markers, 0x8200);  // never equals a PC
  EXPECT_EQ(m.PC, 0x203);
  RunUntil(m, markers, std::nullopt);
  EXPECT_EQ(m.PC, 0x203);
}

// The 16-bit count is taken as signed: 8000 is -32768 and FFFF is -1, and neither runs a step,
// just like 0.
TEST_F(RunControlTest, StepCountIsSigned) {
  struct Case {
    std::uint16_t count;
    int steps;
  };
  for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{0, 0}, Case{0x8000, 0}, Case{0xFFFF, 0}}) {
    LoadCountingLoop();
    steps.frozen.clear();
    StepCount(m, c.count);
    EXPECT_EQ(Steps(), c.steps) << c.count;
  }
}

TEST_F(RunControlTest, StepsEndEarlyAtAHalt) {
  LoadCountingLoop();
  m.Breakpoints.Set(0x203, 'c', 0);
  StepCount(m, 10);
  EXPECT_EQ(Steps(), 2);
  EXPECT_EQ(m.PC, 0x203);
  // The next command clears the halt and goes on from there.
  StepCount(m, 1);
  EXPECT_EQ(m.PC, 0x202);
}

TEST_F(RunControlTest, StepTilStopsAtTheTargetOrAHalt) {
  LoadCountingLoop();
  StepUntil(m, 0x203);
  EXPECT_EQ(m.PC, 0x203);
  EXPECT_EQ(Steps(), 2);
  StepUntil(m, 0x203);  // already there
  EXPECT_EQ(Steps(), 2);

  m.Breakpoints.Set(0x202, 'c', 0);
  // The BRA at $203 lands on $202, so the breakpoint there ends the run after one step.
  StepUntil(m, 0x300);
  EXPECT_EQ(m.PC, 0x202);
  EXPECT_THAT(lines.Messages(), ElementsAre("Preset breakpoint encountered. "));
}

// Each line shows the state after its step: LDA leaves $202, INCA leaves $203 with A = 1, and BRA
// returns to $202.
TEST_F(RunControlTest, SingleStepsPrintARegisterLineEachWithListingOn) {
  LoadCountingLoop();
  StepCount(m, 3);
  EXPECT_THAT(lines.all, ElementsAre(StartsWith("PC=0202 A=00 "), StartsWith("PC=0203 A=01 "),
                                     StartsWith("PC=0202 A=01 ")));
  lines.all.clear();
  m.ListingOn = false;
  StepCount(m, 3);
  EXPECT_TRUE(lines.all.empty());
}

TEST_F(RunControlTest, TraceKeepsTheLast1024Pcs) {
  // 1030 NOPs from $200; the ring holds the PCs of steps 7..1030.
  for (std::uint16_t address = 0x200; address < 0x3E0; ++address) PokeCell(m, address, 0x9D);
  // The 480 NOPs and this JMP make a round of 481 steps, so 1030 steps are two full rounds and 68
  // more.
  Load(0x3E0, {0xCC, 0x02, 0x00});  // JMP $200
  m.PC = 0x200;
  m.ListingOn = false;
  m.Trace.on = true;
  m.Trace.Clear();
  StepCount(m, 1030);
  std::vector<std::uint16_t> executed;
  std::uint16_t pc = 0x200;
  for (int i = 0; i < 1030; ++i) {
    executed.push_back(pc);
    pc = pc == 0x3E0 ? 0x200 : pc + 1;
  }
  const std::uint16_t index = m.Trace.Index();
  EXPECT_EQ(index, 1030 % 1024);
  for (int age = 0; age < 1024; ++age) {
    // Index() is the next slot to be written, here 6, so the newest PC is in slot 5. At age 6 the
    // index 6 - 1 - 6 = -1 becomes FFFF, which the ring must take as slot 1023. Age 1023 compares
    // with executed[6], the seventh step and the oldest one kept.
    EXPECT_EQ(m.Trace.Word(static_cast<std::uint16_t>(index - 1 - age)), executed[1029 - age]) << age;
  }
}

}  // namespace
}  // namespace zev
