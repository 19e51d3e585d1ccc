#pragma once
// One run of the full-screen workbench: the banner, then the editor on the
// start name, reopened whenever its last window closes, until the user
// quits.

#include <iosfwd>
#include <optional>
#include <string>

#include "editor/editor_config.h"
#include "platform/clock.h"
#include "platform/hand_over.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "workbench/settings.h"

namespace tarn {

struct SessionOptions {
  std::optional<std::string> argument;  // the file named on the command line
  std::string programDir;               // where tarn05k lives
  const EditorConfig* editorConfig = &kEditorConfigBlock;
};

// The assembler and serial settings the configuration block holds.
WorkbenchSettings SettingsFromConfig(const EditorConfig& config);

void RunWorkbenchSession(plat::Screen& screen, plat::Keyboard& keyboard, plat::Clock& clock,
                         plat::TerminalHandOver& terminal, std::ostream& console,
                         const SessionOptions& options);

}  // namespace tarn
