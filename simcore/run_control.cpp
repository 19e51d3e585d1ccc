#include "simcore/run_control.h"

#include <algorithm>

#include "simcore/execute.h"

namespace zev {

namespace {

// Every run starts here, so the wait clock is armed once per run: a script
// wait or a waveform is started only between runs.
void ClearHaltFlags(Machine& machine) {
  machine.HaltRequested = false;
  machine.StopAfterInstruction = false;
  machine.WaitClockArmed = machine.hooks.wait->Counting();
}

// Each step executes what the last decode found. Decoding again before a
// loop, without printing, keeps a PC or code changed without a decode from
// running a stale instruction.
void DecodeQuietly(Machine& machine) {
  const bool listing = machine.ListingOn;
  machine.ListingOn = false;
  DecodeAtPc(machine);
  machine.ListingOn = listing;
}

constexpr bool TargetReachable(std::uint16_t target) { return target < 0x8000; }

// A step refused for its PC (message 49) or for a pod holding the chip in
// reset stops before it decodes, so it prints no register line.
bool StepRefusedBeforeDecode(Machine& machine) {
  return machine.PC >= kMemorySize || (machine.PodAttached && machine.hooks.pod->ResetLineLow());
}

// The frozen part of GO and GOTIL: nothing is drawn per step and the
// keyboard and the pod are looked at only every kFreeRunPollInterval steps.
void RunFrozen(Machine& machine, std::optional<std::uint16_t> target) {
  ScreenRefresh& screen = *machine.hooks.screen;
  machine.DisplayFrozen = true;
  screen.BlankForFreeRun();

  const std::uint32_t savedInterval = machine.PollInterval;
  machine.PollInterval = kFreeRunPollInterval;
  machine.PollCountdown = std::min(machine.PollCountdown, kFreeRunPollInterval);
  FreeRunSteps(machine, target && TargetReachable(*target) ? *target : 0x10000u);
  machine.PollInterval = savedInterval;
  machine.PollCountdown = std::min<std::uint32_t>(machine.PollCountdown, savedInterval);

  screen.RefreshAll();
  screen.ShowCycles();
  screen.RefreshPc();
  machine.DisplayFrozen = false;
}

// After a single step the code area shows the instruction just executed.
void RefreshAfterStep(Machine& machine) {
  ScreenRefresh& screen = *machine.hooks.screen;
  screen.ShowLastLine();
  screen.RefreshCodeArea();
  screen.RefreshRegisters();
  screen.RefreshFlags();
}

}  // namespace

void FreeRun(Machine& machine, RunMarkers& markers, std::optional<std::uint16_t> start) {
  markers.freeRun = true;
  const bool listing = machine.ListingOn;
  machine.ListingOn = false;
  ClearHaltFlags(machine);
  if (start) {
    machine.PC = *start & 0x7FFF;
    machine.hooks.screen->RefreshPc();
  }
  DecodeQuietly(machine);
  // The halting step decodes with HaltRequested set, so the register line
  // is printed once, at the stop.
  RunFrozen(machine, std::nullopt);
  machine.ListingOn = listing;
  machine.hooks.screen->RefreshCodeArea();
  markers.freeRun = false;
}

void RunUntil(Machine& machine, RunMarkers& markers, std::optional<std::uint16_t> target) {
  markers.runUntil = true;
  const bool listing = machine.ListingOn;
  machine.ListingOn = false;
  ClearHaltFlags(machine);
  // Only the first step can be refused that way: any later step that meets
  // a bad PC or the pod's reset has halted the run itself.
  bool refused = false;
  if (target) {
    markers.target = *target;
    DecodeQuietly(machine);
    refused = StepRefusedBeforeDecode(machine);
    RunFrozen(machine, target);
  }
  machine.ListingOn = listing;
  machine.hooks.screen->RefreshCodeArea();
  markers.runUntil = false;
  // A halting step has printed its register line already, unless it was
  // refused; reaching the target silently still shows where the run ended.
  if (!machine.HaltRequested || refused) DecodeAtPc(machine);
}

void StepCount(Machine& machine, std::uint16_t count) {
  ClearHaltFlags(machine);
  DecodeQuietly(machine);
  for (auto left = static_cast<std::int16_t>(count); left > 0 && !machine.HaltRequested; --left) {
    StepInstruction(machine);
    RefreshAfterStep(machine);
    machine.hooks.screen->RefreshPortsAndPins();
  }
}

void StepUntil(Machine& machine, std::uint16_t target) {
  ClearHaltFlags(machine);
  DecodeQuietly(machine);
  while (!machine.HaltRequested && !(TargetReachable(target) && machine.PC == target)) {
    StepInstruction(machine);
    RefreshAfterStep(machine);
  }
}

void StepForever(Machine& machine) {
  ClearHaltFlags(machine);
  DecodeQuietly(machine);
  while (!machine.HaltRequested) {
    StepInstruction(machine);
    RefreshAfterStep(machine);
    machine.hooks.screen->RefreshPortsAndPins();
  }
}

}  // namespace zev
