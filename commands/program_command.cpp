#include "commands/program_command.h"

#include "pod/pod_link.h"

#include <algorithm>
#include <string>

#include "commands/sim_context.h"
#include "platform/clock.h"
#include "pod/programmer_line.h"
#include "pod/programmer_menu.h"
#include "pod/programmer_session.h"
#include "pod/socket_bus.h"

namespace zev {
namespace {

// The programmer's text in the DEBUG window. Headless, each line is printed
// once it is finished, as the window shows it at its end (progress numbers
// written over); on the screen the line is shown as it grows.
class CommandConsole final : public ProgrammerConsole {
 public:
  explicit CommandConsole(SimContext& context)
      : context_(context), live_(context.dialogs.screen != nullptr) {}

  void Write(std::string_view text) override {
    line_.Write(text, [this](std::string_view done) { EndLine(done); });
    if (!live_) return;
    if (!line_.Empty() || shown_ > 0) ShowLine();
    context_.dialogs.screen->Flush();  // the progress shows while the part works
  }

  void ClearLine() override {
    line_.Clear();
    if (live_) ShowLine();
  }


  void ClearCommandArea() override {
    line_.Clear();
    shown_ = 0;
    if (context_.dialogs.clearCommandArea) context_.dialogs.clearCommandArea();
  }

  bool WaitKey() override {
    // The pod is not serviced while the part is in the socket: the screen's
    // keyboard is read directly.
    if (context_.dialogs.keyboard != nullptr) {
      if (context_.dialogs.screen != nullptr) context_.dialogs.screen->Flush();
      context_.dialogs.keyboard->ReadKey();
      return true;
    }
    return context_.keyboard.ReadKey() != 0;
  }

  void Failed() override { context_.failureSeen = true; }

  MenuPick ChooseItem(int highlighted) override {
    if (context_.dialogs.screen != nullptr && context_.dialogs.keyboard != nullptr)
      return RunScreenMenu(*context_.dialogs.screen, *context_.dialogs.keyboard, highlighted);
    for (;;) {
      const int key = context_.keyboard.ReadKey();
      if (key == 0) return {MenuPick::Kind::kEscape, 0};  // the input has ended
      if (const std::optional<MenuPick> pick = PickByKey(key, highlighted)) return *pick;
    }
  }

 private:
  void EndLine(std::string_view done) {
    if (!live_) {
      context_.sink.WriteLine(done);
      return;
    }
    context_.sink.Write("\r" + Padded(done));
    context_.sink.Write("\n");
    shown_ = 0;
  }

  // The whole line again from column 1, blanks over what it no longer
  // covers, the cursor left where the next character goes.
  void ShowLine() {
    const std::string& text = line_.Text();
    context_.sink.Write("\r" + Padded(text) + "\r" + text.substr(0, line_.Cursor()));
    shown_ = std::max(shown_, text.size());
  }

  std::string Padded(std::string_view text) const {
    std::string padded(text);
    if (padded.size() < shown_) padded.append(shown_ - padded.size(), ' ');
    return padded;
  }

  SimContext& context_;
  bool live_;
  LineComposer line_;
  std::size_t shown_ = 0;  // columns of the current row written so far
};

constexpr CommandBinding kProgramBindings[] = {{CommandCode::kProgram, ProgramCommand}};

}  // namespace

std::span<const CommandBinding> ProgramCommandBindings() { return kProgramBindings; }

void ProgramCommand(SimContext& context, const CommandArgs&) {
  // The socket shares the pod's printer port (POD n moves both).
  std::unique_ptr<plat::PrinterPort> unconnected;
  plat::PrinterPort* port = nullptr;
  if (context.pod != nullptr) {
    port = &context.pod->Port();
  } else if (context.portBank != nullptr) {
    std::string error;
    port = &context.portBank->Port(1, &error);
    if (!error.empty()) context.sink.WriteLine(error);
  } else {
    unconnected = plat::MakeUnconnectedPort();
    port = unconnected.get();
  }
  plat::SystemClock clock;
  SocketBus bus(*port, clock);
  CommandConsole console(context);
  RunProgrammer(bus, clock, console, context.machine, context.programmer);
  // The port back to the pod: pod reset, then DDRA and DDRB sent again.
  if (context.pod != nullptr) context.pod->RestoreAfterProgrammer();
  context.machine.hooks.screen->RefreshMemoryWindow();
  context.machine.hooks.screen->RefreshCodeArea();
}

}  // namespace zev
