/*
 * Answers the serial terminal's requests by passing them on to the editor and the attached shell:
 * scroll keys become editor commands, and the line settings are read afresh from the shell at each
 * Settings call.
 */
#include "workbench/comm_link.h"

#include "workbench/help_command.h"

namespace tarn {
namespace {

// The editor commands the terminal's scroll keys stand for.
struct ScrollKey {
  plat::Key key;
  int command;
};
constexpr ScrollKey kScrollKeys[] = {
    {plat::keys::kUp, 6}, {plat::keys::kDown, 7}, {plat::keys::kPgUp, 9}, {plat::keys::kPgDn, 8}};

}  // namespace

// terminal_ is the last member declared in the class, so the editor reference and the pauses are
// already initialised when it receives *this.
CommLink::CommLink(EditorPort& editor, plat::Screen& screen, plat::Keyboard& keyboard,
                   plat::Clock& clock, DownloadPauses pauses)
    : editor_(editor), pauses_(pauses), terminal_(*this, screen, keyboard, clock) {}

void CommLink::ScrollEditor(plat::Key key) {
  for (const ScrollKey& scroll : kScrollKeys) {
    if (scroll.key == key) editor_.RunCommand(scroll.command);
  }
}

void CommLink::ShowHelp() {
  if (shell_ != nullptr) Help(*shell_);
}

serial::CommSettings CommLink::Settings() {
  serial::CommSettings settings;
  // Until Attach has been called, port, baud, parity and bit counts keep the defaults of
  // CommSettings; the two pauses are filled in either way.
  if (shell_ != nullptr) {
    const LineSettings& line = shell_->settings.line;
    settings.port = line.port;
    settings.baud = line.baud;
    settings.parity = line.parity;
    settings.dataBits = line.dataBits;
    settings.stopBits = line.stopBits;
  }
  settings.charDelayMs = pauses_.charDelayMs;
  settings.lineDelayMs = pauses_.lineDelayMs;
  return settings;
}

serial::TerminalColours CommLink::Colours() {
  return serial::TerminalColours{editor_.Colour(ShellColour::kNormalText),
                                 editor_.Colour(ShellColour::kMarkedBlock),
                                 editor_.Colour(ShellColour::kPromptLine)};
}

}  // namespace tarn
