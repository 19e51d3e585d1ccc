/*
 * Starts and stops the two side outputs of a session, the port capture and the printer echo. Both
 * live in the ObjectServices reached through the context, so they last from one command to the
 * next. Capturing is a matter of opening or closing the capture file, while printing works by
 * putting the echo object in front of the machine's message output and taking it out again.
 */
#include "commands/capture_commands.h"

#include <cctype>
#include <filesystem>

#include "commands/object_commands.h"
#include "commands/object_services.h"
#include "simcore/execute.h"

namespace zev {

namespace {

void PrintRegisterLine(SimContext& c) {
  const std::string line = RegisterLine(c.machine);
  c.machine.hooks.messages->WriteLine(line);
  c.machine.hooks.messages->EchoWriteLine(line);
}

// A notice on the screen and, with echo on, on the printer.
void Notice(SimContext& c, std::string_view text) {
  c.sink.WriteLine(text);
  if (c.state.printerEcho) c.machine.hooks.messages->EchoWriteLine(text);
}

// Refuses with the usage line when no name is given and also while a capture is running, so a
// second CAPTURE can't replace the open file.
void Capture(SimContext& c, const CommandArgs& args) {
  CaptureFile& capture = Services(c).capture;
  const std::string name = RawArgument(args.line, 1);
  if (capture.On() || name.empty()) {
    c.sink.WriteLine(kCaptureUsage);
    return;
  }
  bool append = false;
  std::error_code ec;
  // With an error code the test doesn't throw: a path that can't be examined counts as not
  // existing, and Start then decides.
  if (std::filesystem::exists(name, ec)) {
    c.sink.Write(kCaptureExists);
    // The sink ends the open prompt line when the key is read.
    const int key = std::toupper(c.keyboard.ReadKey());
    // Any key but A or R gives up with the file untouched, as does the 0 a stream input returns at
    // its end.
    if (key != 'A' && key != 'R') {
      PrintRegisterLine(c);
      return;
    }
    append = key == 'A';
  }
  if (!capture.Start(name, append)) {
    ReportFailure(c, "Cannot open capture file " + name);
    return;
  }
  c.sink.WriteLine("");
  Notice(c, std::string(kCaptureStarted) + name);
  PrintRegisterLine(c);
}

void CaptureOff(SimContext& c, const CommandArgs&) {
  Services(c).capture.Stop();
  Notice(c, kCaptureClosed);
  PrintRegisterLine(c);
}

void PrintOn(SimContext& c, const CommandArgs&) {
  ObjectServices& services = Services(c);
  if (!services.printer.Open()) {
    ReportFailure(c, kPrinterMissing);
    return;
  }
  // Attached only once: on a second PRINTON the echo would otherwise get itself as its screen and
  // pass each message to itself without end.
  if (c.machine.hooks.messages != &services.echo) {
    services.echo.Attach(c.machine.hooks.messages);
    c.machine.hooks.messages = &services.echo;
  }
  c.state.printerEcho = true;
}

void PrintOff(SimContext& c, const CommandArgs&) {
  ObjectServices& services = Services(c);
  c.state.printerEcho = false;
  // The screen output goes back in place before the printer closes, and only if the echo is the
  // one installed.
  if (c.machine.hooks.messages == &services.echo) c.machine.hooks.messages = services.echo.Screen();
  services.printer.Close();
}

constexpr CommandBinding kBindings[] = {{CommandCode::kCapture, Capture}, {CommandCode::kCaptureOff, CaptureOff}, {CommandCode::kPrintOn, PrintOn}, {CommandCode::kPrintOff, PrintOff}};

}  // namespace

std::span<const CommandBinding> CaptureCommandBindings() { return kBindings; }

}  // namespace zev
