#pragma once
// zev05k on a screen: the chip, the DEBUG window as the output of every
// command, the prompt as the keyboard, the windows as the chip's refresh
// hooks. A session runs on any display, the terminal in the program and
// the memory display in tests.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "commands/disassembler.h"
#include "commands/dispatcher.h"
#include "commands/object_services.h"
#include "commands/sim_context.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/printer_ports.h"
#include "platform/screen.h"
#include "screen/debug_window.h"
#include "screen/file_view.h"
#include "screen/log_window.h"
#include "screen/prompt_input.h"
#include "screen/screen_commands.h"
#include "screen/screen_key_poll.h"
#include "screen/source_host.h"
#include "pod/pod_link.h"
#include "simcore/machine.h"
#include "textui/key_wait.h"

namespace zev {

// The start-up box; waits for a key.
void ShowBanner(plat::Screen& screen, plat::Keyboard& keyboard, std::uint8_t attr);

class ScreenSession {
 public:
  // printerSetting: the printer echo's file or device; nullopt for lp.
  ScreenSession(plat::Screen& screen, plat::Keyboard& keyboard, plat::Clock& clock,
                const PrinterPorts& ports, std::filesystem::path folder,
                std::optional<std::string> printerSetting = std::nullopt);
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

  // The pod link on the program's printer ports (a session without one has
  // no pod, as in most tests).
  void AttachPod(plat::PrinterPortBank& ports);
  // Banner (unless "*"), the first full redraw and the start-up of the
  // command language. False when the program must end (a missing port).
  bool Start(std::span<const std::string> arguments);
  // The command loop until QUIT, EXIT or the end of the input.
  void Run();
  // What QUIT leaves behind (eprom.per).
  void Finish();

  Machine& GetMachine() { return machine_; }
  SimContext& Context() { return context_; }
  ScreenWithDialogs& Windows() { return windows_; }
  PromptInput& Prompt() { return prompt_; }
  DebugWindow& Debug() { return debug_; }
  const Dispatcher& GetDispatcher() const { return dispatcher_; }
  SourceWindow& Source() { return source_; }
  FileView& Files() { return files_; }
  LogWindow& Log() { return log_; }
  tui::KeyWaiter& Keys() { return keyboard_; }

 private:
  plat::Screen& screen_;
  // Every key of the session is read through this wait: the pod is answered
  // while any dialog or the prompt waits.
  tui::KeyWaiter keyboard_;
  plat::Clock& clock_;
  std::filesystem::path folder_;
  Machine machine_;
  DebugWindow debug_;
  PromptInput prompt_;
  SimContext context_;
  ScreenWithDialogs windows_;
  ScreenSourceHost sourceHost_{windows_, keyboard_};
  SourceWindow source_;
  FileView files_;
  LogWindow log_;
  ObjectServices services_;
  RegisterLineText instructionText_;
  ScreenKeyPoll keyPoll_;
  Dispatcher dispatcher_;
  std::unique_ptr<Pod> pod_;

  // While the prompt or a dialog waits: the pod's inputs changed.
  void AnswerPod();
};

}  // namespace zev
