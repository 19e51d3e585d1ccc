// Generated programs run twice: by GO and GOTIL as they are (display
// frozen, the free-run engine) and by the same run with every step through
// the full step of single stepping. After every stop the whole machine
// must be the same: all cells, registers, peripheral internals, the step
// flags, the decode, and every message, capture line and wait report.
// Programs mix loads, stores, read-modify-write, bit operations and
// branches over RAM and the registers, with timer and real-time
// interrupts, the COP, IRQ edges and levels, WAIT, STOP, SWI, breakpoints
// and write watches (on RAM, TIMER and TCSR), jumps into RAM, onto
// undefined bytes and off the map, trace and full trace, and a cycle
// counter about to wrap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "simcore/opcode_tables.h"
#include "simcore/run_control.h"
#include "test_chip.h"

namespace zev {
namespace {

using testing::Chip;

constexpr std::uint16_t kOrigin = 0x200;
constexpr std::uint16_t kTimerHandler = 0x380;
constexpr std::uint16_t kIrqHandler = 0x3A0;
constexpr std::uint16_t kSwiHandler = 0x3C0;
constexpr std::uint16_t kSubroutine = 0x300;

// Ends a run after its cycles have run down, as a script WAIT does.
class WaitFor : public WaitClock {
 public:
  Machine* machine = nullptr;
  int left = 0;
  int reports = 0;
  void WaitCountdown(std::uint32_t cycles) override {
    ++reports;
    if (left <= 0) return;
    left -= static_cast<int>(cycles);
    if (left <= 0) machine->HaltRequested = true;
  }
  bool Counting() const override { return left > 0; }
};

class KeyAt : public KeyPoll {
 public:
  int polls = 0;
  int pressAt = 0;
  bool TakeWaitingKey() override { return ++polls == pressAt; }
};

// One instruction before layout; a branch names the instruction it goes to.
struct Instruction {
  std::vector<int> bytes;
  int branchTo = -1;  // index of the target instruction, -1: none
};

// What a run between two stops looks like, the same for both machines.
struct RunPlan {
  bool gotil = false;
  std::uint16_t target = 0;
  std::optional<std::uint16_t> start;  // GO's address
  int keyAtPoll = 0;
  int waitCycles = 0;
  std::uint8_t irqPin = 1;
  CellValue inputA = 0;
  int trace = 0;  // 0 off, 1 on, 2 full
};

struct Scenario {
  std::vector<int> program;  // at $200
  std::vector<CellValue> ram;
  CellValue a = 0, x = 0;
  std::uint8_t i = 1;
  CellValue mor = 0, tcsr = 0, icsr = 0, ddrA = 0;
  std::uint32_t pollInterval = 64;
  std::uint32_t cycles = 0;
  std::uint8_t prescaler = 0, rtiDivider = 0, copCounter = 0;
  std::vector<std::uint16_t> breakpoints;
  std::vector<RunPlan> runs;
};

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  Scenario Make() {
    Scenario s;
    const int count = Pick(8, 40);
    std::vector<Instruction> code;
    for (int n = 0; n < count; ++n) code.push_back(Next(count));
    code.push_back({{0xCC, kOrigin >> 8, kOrigin & 0xFF}});  // JMP back to the start
    s.program = Layout(code, starts_);
    for (int n = 0; n < 32; ++n) s.ram.push_back(Chance(40) ? kCellXX : static_cast<CellValue>(Pick(0, 255)));
    s.a = Chance(5) ? kCellXX : static_cast<CellValue>(Pick(0, 255));
    s.x = Chance(5) ? kCellXX : static_cast<CellValue>(Pick(0xE0, 0xFF));
    s.i = Chance(2) ? 1 : 0;
    s.mor = static_cast<CellValue>(Choose<int>({0x00, 0x00, 0x01, 0x02, 0x06, 0x03}));
    s.tcsr = static_cast<CellValue>(Pick(0, 3) | (Chance(2) ? 0x20 : 0) | (Chance(2) ? 0x10 : 0));
    s.icsr = static_cast<CellValue>(Chance(2) ? 0x80 : 0x00);
    s.ddrA = static_cast<CellValue>(Pick(0, 255));
    s.pollInterval = static_cast<std::uint32_t>(Choose<int>({1, 7, 64, 4096}));
    s.cycles = Chance(4) ? 0xFFFFFFFFu - static_cast<std::uint32_t>(Pick(0, 20000)) : 0;
    s.prescaler = static_cast<std::uint8_t>(Pick(0, 3));
    s.rtiDivider = static_cast<std::uint8_t>(Pick(0, 255));
    s.copCounter = static_cast<std::uint8_t>(Pick(0, 7));
    for (int n = Pick(0, 2); n > 0; --n) s.breakpoints.push_back(Start());
    for (int n = Pick(0, 2); n > 0; --n) s.breakpoints.push_back(static_cast<std::uint16_t>(Pick(0xE0, 0xFF)));
    // Watches on TIMER and TCSR fire at every step the timer writes them.
    if (Chance(8)) s.breakpoints.push_back(Chance(2) ? kTimer : kTcsr);
    for (int n = 0; n < 10; ++n) {
      RunPlan run;
      run.gotil = Chance(3);
      if (!run.gotil && Chance(2)) run.start = Start() | (Chance(2) ? 0x8000 : 0);
      run.target = Chance(4) ? 0x8123 : Start();
      run.keyAtPoll = Chance(2) ? Pick(1, 3) : 0;
      run.waitCycles = Chance(3) ? Pick(1, 3000) : 0;
      run.irqPin = Chance(3) ? 0 : 1;
      run.inputA = static_cast<CellValue>(Pick(0, 255));
      run.trace = Chance(4) ? Pick(1, 2) : 0;
      s.runs.push_back(run);
    }
    return s;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool Chance(int oneIn) { return Pick(1, oneIn) == 1; }
  template <typename T>
  T Choose(std::initializer_list<T> values) {
    return *(values.begin() + Pick(0, static_cast<int>(values.size()) - 1));
  }
  std::uint16_t Start() { return starts_.empty() ? kOrigin : starts_[Pick(0, static_cast<int>(starts_.size()) - 1)]; }

  // Mostly RAM, then the registers; rarely a hole, MOR or EPROM.
  int Address() {
    if (!Chance(6)) return Pick(0xE0, 0xFF);
    if (Chance(12)) return Choose<int>({kMor, 0x30, 0x200});
    return Choose<int>({kPortA, kPortB, kDdrA, kDdrB, kTcsr, kTcsr, kTcsr, kTimer, kTimer, kIcsr, kPdrA});
  }

  // JMP into RAM, onto undefined EPROM, off the map and beyond $3FF;
  // loads and stores through the long forms.
  Instruction Jump() {
    switch (Pick(0, 3)) {
      case 0: {
        const int address = Choose<int>({0xE0, 0xF0, 0x3E0, 0x100, 0x050, 0x8000, 0x3FF});
        return {{0xCC, address >> 8, address & 0xFF}};
      }
      case 1: return {{0xAE, Pick(0xE0, 0xFF), 0xFC}};  // LDX #; JMP ,X
      case 2: {
        const int op = Choose<int>({0x0, 0x6, 0x7, 0x9, 0xB, 0xE, 0xF});
        return {{0xAE, Pick(0xD0, 0xFF), 0xD0 | op, 0x00, Pick(0, 0x30)}};  // LDX #; op $00xx,X
      }
      default: {
        const int op = Choose<int>({0x0, 0x2, 0x6, 0x7, 0x9, 0xB, 0xE, 0xF});
        const int address = Choose<int>({0xE0, 0xE8, 0xFF, kTimer, kTcsr, 0x0400, 0x1000});
        return {{0xC0 | op, address >> 8, address & 0xFF}};
      }
    }
  }

  Instruction Next(int count) {
    const int target = Pick(0, count);
    switch (Pick(0, 15)) {
      case 0:
      case 1: {  // register-memory operation on a direct address
        const int op = Choose<int>({0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xA, 0xB, 0xE, 0xF});
        return {{0xB0 | op, Address()}};
      }
      case 2: {
        const int op = Choose<int>({0x0, 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x8, 0x9, 0xA, 0xB, 0xE});
        return {{0xA0 | op, Pick(0, 255)}};
      }
      case 3: {  // indexed, with and without an offset, and extended
        const int op = Choose<int>({0x0, 0x1, 0x6, 0x7, 0xB, 0xE});
        if (Chance(3)) return {{0xAE, Pick(0xE0, 0xFF), 0xF0 | op}};
        if (Chance(2)) return {{0xAE, Pick(0xE0, 0xF0), 0xE0 | op, Pick(0, 0x0F)}};
        const int address = Chance(4) ? kCopRegister : Address();
        return {{0xC0 | op, address >> 8, address & 0xFF}};
      }
      case 4:
      case 5: {  // read-modify-write: memory, A, X, indexed
        const int op = Choose<int>({0x0, 0x3, 0x4, 0x6, 0x7, 0x8, 0x9, 0xA, 0xC, 0xD, 0xF});
        switch (Pick(0, 4)) {
          case 0: return {{0x30 | op, Address()}};
          case 1: return {{0x40 | op}};
          case 2: return {{0x50 | op}};
          case 3: return {{0xAE, Pick(0xE0, 0xF0), 0x60 | op, Pick(0, 0x0F)}};
          default: return {{0xAE, Pick(0xE0, 0xFF), 0x70 | op}};
        }
      }
      case 6:
      case 7:  // BSET / BCLR
        return {{0x10 | Pick(0, 15), Address()}};
      case 8:  // BRSET / BRCLR
        return {{Pick(0, 15), Address(), 0}, target};
      case 9:
      case 10:  // conditional and unconditional branches
        return {{0x20 | Pick(0, 15), 0}, target};
      case 11:
        return {{Choose<int>({0x97, 0x9F, 0x98, 0x99, 0x9A, 0x9B, 0x9D, 0x42})}};
      case 12:
        // JSR to the subroutine, or into RAM where whatever is there runs.
        if (Chance(4)) return {{0xBD, 0xE0}};
        return {{0xCD, kSubroutine >> 8, kSubroutine & 0xFF}};
      case 13:
        return {{Choose<int>({0x8F, 0x8F, 0x8E, 0x83, 0x81, 0x80, 0x9C})}};  // WAIT STOP SWI RTS RTI RSP
      case 14:
        if (Chance(2)) return {{0xAD, 0}, target};  // BSR
        return Jump();
      default:
        return {{0x9D}};
    }
  }

  static std::vector<int> Layout(std::vector<Instruction>& code, std::vector<std::uint16_t>& starts) {
    starts.clear();
    std::uint16_t address = kOrigin;
    for (const Instruction& in : code) {
      starts.push_back(address);
      address = static_cast<std::uint16_t>(address + in.bytes.size());
    }
    std::vector<int> bytes;
    for (std::size_t n = 0; n < code.size(); ++n) {
      Instruction& in = code[n];
      const int end = starts[n] + static_cast<int>(in.bytes.size());
      if (in.branchTo >= 0) in.bytes.back() = (starts[in.branchTo] - end) & 0xFF;
      bytes.insert(bytes.end(), in.bytes.begin(), in.bytes.end());
    }
    return bytes;
  }

  std::mt19937 rng_;
  std::vector<std::uint16_t> starts_;
};

struct Snapshot {
  std::vector<CellValue> cells;
  CellValue a, x;
  std::uint8_t sp;
  std::uint16_t pc;
  std::uint8_t h, i, n, z, c;
  std::uint32_t cycles;
  bool halt, advance, stopAfter;
  std::uint8_t irqPin, prescaler, rtiDivider, copCounter;
  bool copPending;
  std::uint32_t pollInterval, pollCountdown;
  CellValue opcode, operand1, operand2;
  std::uint16_t nextPc;
  std::vector<std::string> lines, printed;
  std::vector<std::uint32_t> capture;
  int waitReports;
  std::vector<std::uint16_t> trace;
  bool operator==(const Snapshot&) const = default;
};

struct Rig {
  Chip chip;
  KeyAt keys;
  WaitFor wait;
  RunMarkers markers;

  explicit Rig(const Scenario& s) {
    Machine& m = chip.m;
    for (std::size_t n = 0; n < s.program.size(); ++n) PokeCell(m, kOrigin + n, s.program[n]);
    chip.Load(kTimerHandler, {0x16, kTcsr, 0x14, kTcsr, 0x80});  // BSET 3,TCSR; BSET 2,TCSR; RTI
    chip.Load(kIrqHandler, {0x12, kIcsr, 0x80});                // BSET 1,ICSR; RTI
    chip.Load(kSwiHandler, {0x80});
    chip.Load(kSubroutine, {0x4C, 0x81});  // INCA; RTS
    chip.Load(kTimerVector, {kTimerHandler >> 8, kTimerHandler & 0xFF, kIrqHandler >> 8, kIrqHandler & 0xFF,
                             kSwiHandler >> 8, kSwiHandler & 0xFF});
    PokeCell(m, kMor, s.mor);
    chip.Boot({});
    for (int n = 0; n < 32; ++n) m.memory.cells[0xE0 + n] = s.ram[n];
    m.A = s.a;
    m.X = s.x;
    m.I = s.i;
    PokeCell(m, kTcsr, s.tcsr);
    PokeCell(m, kIcsr, s.icsr);
    PokeCell(m, kDdrA, s.ddrA);
    for (std::uint16_t address : s.breakpoints) m.Breakpoints.Set(address, 'c', 0);
    m.CycleCounter = s.cycles;
    m.Prescaler = s.prescaler;
    m.RtiDivider = s.rtiDivider;
    m.CopCounter = s.copCounter;
    m.Trace.Clear();
    m.PollInterval = s.pollInterval;
    m.PollCountdown = s.pollInterval;
    m.hooks.keys = &keys;
    wait.machine = &m;
    m.hooks.wait = &wait;
    chip.out.lines.clear();
  }

  void Prepare(const RunPlan& run) {
    keys.polls = 0;
    keys.pressAt = run.keyAtPoll;
    wait.left = run.waitCycles;
    chip.m.IrqPin = run.irqPin;
    chip.m.INPUTA = run.inputA;
    chip.m.Trace.on = run.trace != 0;
    chip.m.Trace.full = run.trace == 2;
  }

  Snapshot Take() const {
    const Machine& m = chip.m;
    Snapshot s{std::vector<CellValue>(m.memory.cells.begin(), m.memory.cells.end()),
               m.A, m.X, m.SP, m.PC, m.H, m.I, m.N, m.Z, m.C, m.CycleCounter,
               m.HaltRequested, m.AdvancePc, m.StopAfterInstruction,
               m.IrqPin, m.Prescaler, m.RtiDivider, m.CopCounter, m.CopResetPending,
               m.PollInterval, m.PollCountdown,
               m.decoded.opcode, m.decoded.operand1, m.decoded.operand2, m.decoded.nextPc,
               chip.out.lines, chip.out.printed, {}, wait.reports, {}};
    for (std::uint16_t n = 0; n < TraceBuffer::kWords; ++n) s.trace.push_back(m.Trace.Word(n));
    s.trace.push_back(m.Trace.Index());
    for (const auto& entry : chip.capture.entries) {
      s.capture.push_back(entry.address << 24 | entry.value << 16 | (entry.cycles & 0xFFFF));
    }
    return s;
  }
};

// GO and GOTIL as single stepping runs them: every step the full step with
// the display live, the loop, polls and register lines as in a free run.
void ReferenceRun(Machine& m, const RunPlan& run) {
  m.HaltRequested = false;
  m.StopAfterInstruction = false;
  m.WaitClockArmed = m.hooks.wait->Counting();
  if (run.start) m.PC = *run.start & 0x7FFF;
  const bool toTarget = run.gotil && run.target < 0x8000;
  DecodeAtPc(m);
  const bool refused = m.PC >= kMemorySize;
  const std::uint32_t savedInterval = m.PollInterval;
  m.PollInterval = kFreeRunPollInterval;
  m.PollCountdown = std::min(m.PollCountdown, kFreeRunPollInterval);
  int steps = 0;
  while (!m.HaltRequested && !(toTarget && m.PC == run.target) && ++steps < 400000) StepInstruction(m);
  m.PollInterval = savedInterval;
  m.PollCountdown = std::min(m.PollCountdown, savedInterval);
  if (run.gotil && (!m.HaltRequested || refused)) DecodeAtPc(m);
}

// The same run as the simulator makes it. A run that no stop would end
// (no key, no wait, no breakpoint met) is not planned: see RunPlanEnds.
void EngineRun(Rig& rig, const RunPlan& run) {
  if (run.gotil) {
    RunUntil(rig.chip.m, rig.markers, run.target);
  } else {
    FreeRun(rig.chip.m, rig.markers, run.start);
  }
}

// Runs every planned run on both rigs and compares them after each stop.
void ExpectSameStops(Scenario scenario) {
  // Every run must end: a key at a poll or a wait when nothing else does.
  for (RunPlan& run : scenario.runs) {
    if (run.keyAtPoll == 0 && run.waitCycles == 0) run.keyAtPoll = 2;
  }
  Rig engine(scenario);
  Rig reference(scenario);
  for (std::size_t n = 0; n < scenario.runs.size(); ++n) {
    const RunPlan& run = scenario.runs[n];
    engine.Prepare(run);
    reference.Prepare(run);
    EngineRun(engine, run);
    ReferenceRun(reference.chip.m, run);
    const Snapshot got = engine.Take();
    const Snapshot want = reference.Take();
    ASSERT_EQ(got.lines, want.lines) << "run " << n;
    ASSERT_EQ(got.cells, want.cells) << "run " << n;
    ASSERT_EQ(got.pc, want.pc) << "run " << n;
    ASSERT_EQ(got.cycles, want.cycles) << "run " << n;
    ASSERT_EQ(got.trace, want.trace) << "run " << n;
    ASSERT_TRUE(got == want) << "run " << n;
  }
}

class FreeRunDifferential : public ::testing::TestWithParam<unsigned> {};

TEST_P(FreeRunDifferential, EveryStopLeavesTheSameMachine) {
  Generator generator(GetParam());
  ExpectSameStops(generator.Make());
}

INSTANTIATE_TEST_SUITE_P(Seeds, FreeRunDifferential, ::testing::Range(1u, 501u));

// Long runs the generated ones rarely reach: the watchdog expiring, WAIT
// woken by the real-time interrupt, timer interrupts by the hundred, a
// target many overflows away, the counter wrapping, stops in RAM.
struct LongRun {
  const char* name;
  std::vector<int> program;
  CellValue mor, tcsr;
  std::uint8_t i;
  std::uint32_t cycles;
  std::vector<std::uint16_t> breakpoints;
  RunPlan run;
  const char* shows;  // a line the runs must print, or nullptr
};

RunPlan Go(int keyAtPoll, int trace = 0, std::optional<std::uint16_t> start = std::nullopt) {
  RunPlan run;
  run.keyAtPoll = keyAtPoll;
  run.trace = trace;
  run.start = start;
  return run;
}

RunPlan GoTil(std::uint16_t target, int keyAtPoll) {
  RunPlan run = Go(keyAtPoll);
  run.gotil = true;
  run.target = target;
  return run;
}

const LongRun kLongRuns[] = {
    {"WatchdogExpires", {0x4C, 0x20, 0xFD}, kMorCop, 0x00, 1, 0, {}, Go(60), "COP timer overflow - chip reset!"},
    {"WatchdogFedInTheLoop", {0x4F, 0xC7, 0x03, 0xF0, 0x20, 0xFA}, kMorCop, 0x00, 1, 0, {}, Go(60), nullptr},
    {"WaitWokenByRealTimeInterrupt", {0x8F, 0x20, 0xFD}, 0, 0x11, 0, 0, {}, Go(30), nullptr},
    {"WaitWithFullTrace", {0x8F, 0x20, 0xFD}, 0, 0x12, 0, 0, {}, Go(30, 2), nullptr},
    {"TimerInterruptsWhileReadingTimer", {0xB6, kTimer, 0xB7, 0xE0, 0x0F, kTcsr, 0xF9, 0x20, 0xF7}, 0, 0x20, 0, 0,
     {}, Go(40), nullptr},
    {"TargetManyOverflowsAway",
     {0xA6, 0x40, 0xB7, 0xE1, 0x5A, 0x26, 0xFD, 0x3A, 0xE1, 0x26, 0xF9, 0x9D, 0x20, 0xFE}, 0, 0x00, 1, 0, {},
     GoTil(0x20B, 200), nullptr},
    {"CounterWrapsDuringTheRun", {0xAE, 0x00, 0x5C, 0x20, 0xFD}, 0, 0x00, 1, 0xFFFFFC00u, {}, Go(5), nullptr},
    {"BreakpointOnTheLoopStart", {0x4C, 0xB7, 0xE2, 0x20, 0xFB}, 0, 0x00, 1, 0, {0x200}, Go(5, 0, 0x200),
     "Preset breakpoint encountered. "},
    {"TargetInRam", {0xA6, 0x81, 0xB7, 0xE0, 0xBD, 0xE0, 0x20, 0xFC}, 0, 0x00, 1, 0, {}, GoTil(0xE0, 5), nullptr},
    {"WatchedRamCell", {0x4C, 0xB7, 0xE4, 0x20, 0xFB}, 0, 0x00, 1, 0, {0xE4}, Go(5),
     "MEMORY write watch encountered."},
};

class FreeRunLongRuns : public ::testing::TestWithParam<LongRun> {};

TEST_P(FreeRunLongRuns, EveryStopLeavesTheSameMachine) {
  const LongRun& c = GetParam();
  Scenario s;
  s.program = c.program;
  s.ram.assign(32, 0);
  s.mor = c.mor;
  s.tcsr = c.tcsr;
  s.i = c.i;
  s.cycles = c.cycles;
  s.breakpoints = c.breakpoints;
  s.pollInterval = 4096;
  s.runs.assign(4, c.run);
  ExpectSameStops(s);
  if (c.shows == nullptr) return;
  Rig engine(s);
  for (const RunPlan& run : s.runs) {
    engine.Prepare(run);
    EngineRun(engine, run);
  }
  const std::vector<std::string>& lines = engine.chip.out.lines;
  const auto shown = [&c](const std::string& line) { return line.find(c.shows) != std::string::npos; };
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), shown)) << c.shows;
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeRunLongRuns, ::testing::ValuesIn(kLongRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zev
