// A headless simulator in memory for the command and script targets: the
// start-up state without reading any file, the built-in command families
// with every command that reaches a file, a printer or a port unbound, and
// a key poll that stops any run after a fixed number of steps, so that a
// GO into an endless loop ends.
#pragma once

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/batch_sink.h"
#include "commands/command_loop.h"
#include "commands/dispatcher.h"
#include "commands/sim_context.h"
#include "simcore/machine.h"

namespace fuzz {

// LOADH, LOAD, SCRIPT, CAPTURE, UPLOAD, POD, PRINTON, TESTPORT, LOADMAP,
// PROGRAM: they do nothing here.
inline void Unbound(zev::SimContext&, const zev::CommandArgs&) {}
inline constexpr zev::CommandBinding kNoDiskBindings[] = {
    {3, Unbound},  {6, Unbound},  {14, Unbound}, {15, Unbound}, {20, Unbound},
    {22, Unbound}, {26, Unbound}, {34, Unbound}, {38, Unbound}, {46, Unbound},
};

inline std::vector<zev::CommandFamily> NoDiskFamilies() {
  std::vector<zev::CommandFamily> families{kNoDiskBindings};
  for (const zev::CommandFamily& family : zev::BuiltInCommandFamilies()) families.push_back(family);
  return families;
}

class StepBudget final : public zev::KeyPoll {
 public:
  StepBudget(const zev::Machine& machine, uint64_t steps) : machine_(machine), left_(steps) {}
  bool TakeWaitingKey() override {
    const uint64_t steps = machine_.PollInterval == 0 ? 1 : machine_.PollInterval;
    if (left_ <= steps) {
      left_ = 0;
      return true;
    }
    left_ -= steps;
    return false;
  }

 private:
  const zev::Machine& machine_;
  uint64_t left_;
};

struct SimSession {
  explicit SimSession(const std::string& keyboardLines, uint64_t steps = 50000)
      : in(keyboardLines), budget(machine, steps) {
    machine.hooks.messages = &sink;
    machine.hooks.keys = &budget;
    machine.PC = zev::PcUndefined;
    zev::InitMachine(machine);
    zev::ResetChip(machine);
  }

  void Run() { zev::RunCommandLoop(context, dispatcher); }

  zev::Machine machine;
  std::ostream out{nullptr};  // nothing is kept of what the commands print
  std::istringstream in;
  zev::BatchSink sink{out};
  zev::StreamLineInput keyboard{in, sink};
  StepBudget budget;
  zev::SimContext context{machine, sink, keyboard};
  zev::Dispatcher dispatcher{NoDiskFamilies()};
};

}  // namespace fuzz
