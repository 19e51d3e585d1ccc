/*
 * Runs the simulator on the standard streams. The waveform option is taken from the arguments
 * first, then a machine, its sink, line input, key poll, ports and pod are tied together through
 * one context. Startup, the command loop and shutdown follow in that order, sharing that context.
 */
#include "simulator/batch_session.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "commands/batch_sink.h"
#include "commands/command_loop.h"
#include "commands/disassembler.h"
#include "commands/dispatcher.h"
#include "commands/object_services.h"
#include "commands/pod_commands.h"
#include "commands/printer_ports.h"
#include "commands/sim_context.h"
#include "commands/startup.h"
#include "platform/clock.h"
#include "platform/interrupt_flag.h"
#include "simcore/machine.h"

namespace zev {

int RunBatchSession(std::vector<std::string> arguments) {
  std::string optionError;
  const auto waveform = TakeVcdOption(arguments, optionError);
  if (!optionError.empty()) {
    std::fprintf(stderr, "%s\n", optionError.c_str());
    return 2;
  }
  // Set by Ctrl-C; the key poll reports it as a key press, which stops a run.
  volatile std::sig_atomic_t& interruptRequested = plat::InstallInterruptFlag();
  // The hooks below store plain addresses of locals, so these objects have to stay alive for as
  // long as the machine runs; being locals of this function, they do.
  Machine machine;
  BatchSink sink(std::cout);
  StreamLineInput keyboard(std::cin, sink, interruptRequested);
  InterruptKeyPoll keys(interruptRequested);
  machine.hooks.messages = &sink;
  machine.hooks.keys = &keys;

  SettingsPrinterPorts ports = PrinterPortsFromEnvironment();
  SimContext context(machine, sink, keyboard);
  context.ports = &ports;
  context.portBank = &ports.Bank();
  plat::SystemClock clock;
  const auto pod = AttachPod(context, ports.Bank(), clock);
  ObjectServices services(context, PrinterSettingFromEnvironment());
  RegisterLineText instructionText(context);
  machine.hooks.text = &instructionText;

  const std::filesystem::path folder = ".";
  // A failed start, or a waveform that cannot be started, returns before the command loop and
  // skips ShutDown.
  if (!RunStartup(context, folder, arguments, BuiltInStartupHooks())) return 1;
  if (waveform && !StartVcd(context, *waveform)) return 1;
  const Dispatcher dispatcher(BuiltInCommandFamilies());
  RunCommandLoop(context, dispatcher);
  ShutDown(context, folder);
  // The || binds tighter than ?:, so either failure gives 1.
  return sink.Failed() || context.failureSeen ? 1 : 0;
}

}  // namespace zev
