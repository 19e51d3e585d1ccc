/*
 * Checks the arguments before touching the terminal, then opens it, runs a screen session on it
 * and closes it. The ports are created first, because parsing the arguments, the session and the
 * pod all use the same object.
 */
#include "simulator/terminal_session.h"

#include <cstdio>
#include <filesystem>

#include "commands/object_services.h"
#include "commands/printer_ports.h"
#include "commands/startup.h"
#include "platform/terminal.h"
#include "screen/screen_session.h"

namespace zev {

int RunTerminalSession(const std::vector<std::string>& arguments) {
  const std::filesystem::path folder = ".";
  SettingsPrinterPorts ports = PrinterPortsFromEnvironment();
  int missingPort = 0;
  // Parsed here for the missing port and the monochrome flag, which are needed before the terminal
  // opens; Start later gets the unparsed arguments.
  const StartupArguments parsed = ParseStartupArguments(folder, arguments, ports, missingPort);
  // A missing port ends the program before anything is shown.
  if (missingPort != 0) {
    std::printf("%s\a\a\a\n", MissingPortMessage(missingPort).c_str());
    return 1;
  }
  plat::TerminalSession terminal;
  plat::TerminalOptions options;
  options.monochrome = parsed.monochrome;
  const plat::TerminalOpenResult opened = terminal.Open(options);
  if (!opened.ok) {
    std::fprintf(stderr,
                 "zev05k: %s\nRun the simulator headless instead: zev05k --batch [ARGS...] < commands\n",
                 opened.error.c_str());
    return 2;
  }
  plat::Screen screen(terminal.GetDisplay());
  ScreenSession session(screen, terminal.GetKeyboard(), terminal.GetClock(), ports, folder,
                        PrinterSettingFromEnvironment());
  session.Context().portBank = &ports.Bank();
  session.AttachPod(ports.Bank());
  // Run and Finish depend on a successful Start, whereas Close follows in both cases.
  if (session.Start(arguments)) {
    session.Run();
    session.Finish();
  }
  terminal.Close();
  return 0;
}

}  // namespace zev
