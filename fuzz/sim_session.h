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
#include "commands/command_codes.h"
#include "commands/command_loop.h"
#include "commands/dispatcher.h"
#include "commands/object_services.h"
#include "commands/sim_context.h"
#include "simcore/machine.h"

namespace fuzz {

// LOADH, LOAD, SCRIPT, CAPTURE, CAPTUREOFF, COLORS (which writes
// colors.05k without a screen), UPLOAD, POD, PRINTON, TESTPORT, LOADMAP,
// PROGRAM: they do nothing here.
inline void Unbound(zev::SimContext&, const zev::CommandArgs&) {}
using zev::CommandCode;
inline constexpr zev::CommandBinding kNoDiskBindings[] = {
    {CommandCode::kLoadHex, Unbound}, {CommandCode::kLoad, Unbound},      {CommandCode::kScript, Unbound},
    {CommandCode::kCapture, Unbound}, {CommandCode::kCaptureOff, Unbound}, {CommandCode::kColors, Unbound},
    {CommandCode::kUpload, Unbound},  {CommandCode::kPod, Unbound},       {CommandCode::kPrintOn, Unbound},
    {CommandCode::kTestPort, Unbound}, {CommandCode::kLoadMap, Unbound},  {CommandCode::kProgram, Unbound},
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
  explicit SimSession(const std::string& keyboardLines, uint64_t steps = 20000)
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
  zev::ObjectServices services{context, std::nullopt};
  zev::Dispatcher dispatcher{NoDiskFamilies()};
};

}  // namespace fuzz
