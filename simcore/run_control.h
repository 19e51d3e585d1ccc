#pragma once
// The run loops over StepInstruction. They differ in what ends them and in
// how much of the screen follows each step: a free run (GO, GOTIL) freezes
// the display and polls the keyboard and the pod only every few thousand
// steps; single steps refresh the fields an instruction can change.

#include <cstdint>
#include <optional>

#include "simcore/machine.h"

namespace zev {

// What a script wait needs to know when it stops a run: which kind of free
// run to resume, and where a run-until was heading.
struct RunMarkers {
  bool freeRun = false;   // GO in progress
  bool runUntil = false;  // GOTIL in progress
  std::uint16_t target = 0;
};

// Steps between two key polls (and pod attention checks) in a free run. At
// tens of millions of steps a second this is still well inside 1 ms; the
// key poll itself may skip further by time.
inline constexpr std::uint32_t kFreeRunPollInterval = 4096;

// GO: from `start` (AND $7FFF) when given, until HaltRequested.
void FreeRun(Machine& machine, RunMarkers& markers, std::optional<std::uint16_t> start);

// GOTIL: a free run that also ends, silently, before a step at `target`
// (targets of $8000 and above never match). Without a target nothing runs.
void RunUntil(Machine& machine, RunMarkers& markers, std::optional<std::uint16_t> target);

// ST: `count` steps (as a signed 16-bit count, so 0 and $8000.. run none).
void StepCount(Machine& machine, std::uint16_t count);

// STEPTIL: steps until the PC equals `target` or a halt.
void StepUntil(Machine& machine, std::uint16_t target);

// STEPFOR: steps until a halt.
void StepForever(Machine& machine);

}  // namespace zev
