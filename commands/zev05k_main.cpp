// zev05k: the 68HC705K1 in-circuit simulator. This build runs headless:
// zev05k --batch [ARGS...] reads command lines from standard input and
// writes what the DEBUG window would show to standard output.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "commands/batch_sink.h"
#include "commands/command_loop.h"
#include "commands/disassembler.h"
#include "commands/dispatcher.h"
#include "commands/object_services.h"
#include "commands/pod_commands.h"
#include "commands/printer_ports.h"
#include "commands/sim_context.h"
#include "commands/startup.h"
#include "platform/interrupt_flag.h"
#include "screen/screen_session.h"
#include "simcore/machine.h"

namespace {

// The exit statuses listed here are the values RunBatch returns, so a change to one has to be made
// in the other as well.
void PrintUsage(std::FILE* to) {
  std::fputs(
      "usage: zev05k --batch [--vcd FILE] [BW] [*] [1|2|3] [OBJECTFILE]\n"
      "  Runs the 68HC705K1 simulator without a screen: command lines are read\n"
      "  from standard input, the DEBUG window's lines go to standard output.\n"
      "  No prompt is written and input lines are not echoed; script lines are.\n"
      "  End of input acts as QUIT. Ctrl-C stops a run as a key press would.\n"
      "  Exit status: 0 when every command ran without an error message, 1 when a\n"
      "  simulation error stopped the program or a command failed (an unknown\n"
      "  command, a file that could not be read or written), 2 for a usage error.\n"
      "  Printer ports: ZEV05K_LPT1..ZEV05K_LPT3 (a ppdev device, sim-pod,\n"
      "  sim-socket or none).\n"
      "  --vcd FILE writes port A and B pin levels, their directions and the IRQ\n"
      "  pin over simulated time as a Value Change Dump (one bus cycle = 500 ns).\n",
      to);
}

// Builds the parts of the simulator as locals, joins them through pointers, then runs startup, the
// command loop and shutdown in that order and turns the outcome into the exit status.
int RunBatch(std::vector<std::string> arguments) {
  std::string optionError;
  const auto waveform = zev::TakeVcdOption(arguments, optionError);
  // A bad option ends the run with status 2 before the interrupt flag, the machine or the printer
  // ports are set up.
  if (!optionError.empty()) {
    std::fprintf(stderr, "%s\n", optionError.c_str());
    return 2;
  }
  // Set by Ctrl-C; the key poll reports it as a key press, which stops a run.
  volatile std::sig_atomic_t& interruptRequested = plat::InstallInterruptFlag();
  zev::Machine machine;
  zev::BatchSink sink(std::cout);
  zev::StreamLineInput keyboard(std::cin, sink, interruptRequested);
  zev::InterruptKeyPoll keys(interruptRequested);
  // The hooks and the context hold plain addresses of locals in this function, so those objects
  // must stay alive until ShutDown has returned.
  machine.hooks.messages = &sink;
  machine.hooks.keys = &keys;

  zev::SettingsPrinterPorts ports = zev::PrinterPortsFromEnvironment();
  zev::SimContext context(machine, sink, keyboard);
  context.ports = &ports;
  context.portBank = &ports.Bank();
  plat::SystemClock clock;
  const auto pod = zev::AttachPod(context, ports.Bank(), clock);
  zev::RegisterLineText instructionText(context);
  machine.hooks.text = &instructionText;
  // Set ahead of RunStartup and the command loop, so both work on a context already marked
  // headless.
  context.headless = true;

  const std::filesystem::path folder = ".";
  if (!zev::RunStartup(context, folder, arguments, zev::BuiltInStartupHooks())) return 1;
  // Without --vcd, waveform tests false and StartVcd is not called. A dump that cannot be started
  // gives status 1 before any command line is read.
  if (waveform && !zev::StartVcd(context, *waveform)) return 1;
  const zev::Dispatcher dispatcher(zev::WithScreenCommands(zev::BuiltInCommandFamilies()));
  zev::RunCommandLoop(context, dispatcher);
  zev::ShutDown(context, folder);
  // The condition groups as (Failed or failureSeen) ? 1 : 0, so either one alone gives status 1.
  return sink.Failed() || context.failureSeen ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // The options are recognised only as the first argument: in zev05k BW --batch the first is BW,
  // so the whole list goes to RunScreenSession.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    PrintUsage(stdout);
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--version") {
    std::puts("zev05k 1.3");
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--batch") {
    arguments.erase(arguments.begin());
    return RunBatch(arguments);
  }
  return zev::RunScreenSession(arguments);  // the debugger screen: screen/screen_session.h
}
