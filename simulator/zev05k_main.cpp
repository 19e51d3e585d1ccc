// zev05k: the 68HC705K1 in-circuit simulator. With --batch it runs without
// a screen (simulator/batch_session.h); otherwise it takes the terminal for
// the debugger screen (simulator/terminal_session.h).
#include <cstdio>
#include <string>
#include <vector>

#include "simulator/batch_session.h"
#include "simulator/terminal_session.h"

namespace {

void PrintUsage(std::FILE* to) {
  // The adjacent literals join into one string. fputs adds no newline, so the last literal must
  // end with its own, and a % in the text would need no doubling.
  std::fputs(
      "usage: zev05k [BW] [*] [1|2|3] [OBJECTFILE]\n"
      "       zev05k --batch [--vcd FILE] [BW] [*] [1|2|3] [OBJECTFILE]\n"
      "  The first form is the debugger screen, in a terminal of at least 80 x 25:\n"
      "  BW monochrome, * no banner, 1-3 the pod's printer port, and the object\n"
      "  file (.s19 added without an extension), loaded with its .map. HELP at\n"
      "  the prompt lists the commands; QUIT leaves.\n"
      "  --batch runs it without a screen: command lines are read from standard\n"
      "  input, the DEBUG window's lines go to standard output.\n"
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

}  // namespace

int main(int argc, char** argv) {
  // Copied without the program name, so arguments[0] is the first thing the user typed.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Only the first argument is tested for the options handled here: "BW --batch" goes to the
  // terminal session with both words still in the list.
  if (!arguments.empty() && (arguments[0] == "--help" || arguments[0] == "-h")) {
    PrintUsage(stdout);
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--version") {
    std::puts("zev05k 1.3");
    return 0;
  }
  if (!arguments.empty() && arguments[0] == "--batch") {
    // The batch session expects only what follows the switch: "--batch --vcd out.vcd BW" is passed
    // on as "--vcd out.vcd BW".
    arguments.erase(arguments.begin());
    return zev::RunBatchSession(arguments);
  }
  // Also reached with an empty list, hence the emptiness test before each look at arguments[0]
  // above.
  return zev::RunTerminalSession(arguments);
}
