/*
 * Carries out the screen commands in two ways, depending on whether the context has a screen. With
 * one, the work is passed to it; without one, the handlers change the stored setting, print to the
 * sink or write the colour file themselves. Every handler must therefore cope with a null
 * `context.screen`.
 */
#include "commands/display_commands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "commands/command_screen.h"
#include "commands/disassembler.h"
#include "commands/help_text.h"
#include "commands/sim_context.h"
#include "commands/startup.h"
#include "simcore/cell_value.h"
#include "sourcedebug/debug_map.h"

namespace zev {

void SaveColours(SimContext& context, const std::filesystem::path& folder) {
  std::string error;
  if (!SaveColourFile(folder, context.colours, error))
    ReportFailure(context, "Cannot write color file " + (folder / kColourFileName).string() + ": " + error);
}

namespace {

void SourceCommand(SimContext& context, const CommandArgs&) {
  // The screen changes the setting along with its window, so the flag is flipped here only when
  // there is no screen; doing both would cancel out.
  if (context.screen != nullptr)
    context.screen->ToggleSourceDisplay();
  else
    context.state.sourceDisplay = !context.state.sourceDisplay;
}

// Without a screen there is no source window, whose cursor line INFO tells:
// headless it tells the PC's source line, in the window's four lines.
void PrintPcSourceInfo(SimContext& context) {
  // With no map loaded, or no source line for the PC, INFO prints nothing at all.
  if (context.map == nullptr || !context.map->MapLoaded()) return;
  const std::uint16_t pc = context.machine.PC;
  const std::optional<MapRecord> record = context.map->LineForAddress(pc);
  if (!record) return;
  std::string name = context.map->Modules().Name(record->module);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  std::string code = DisassembleLine({context.machine, context.symbols}, pc).text;
  while (!code.empty() && code.back() == ' ') code.pop_back();
  context.sink.WriteLine("Filename    : " + name);
  context.sink.WriteLine("Line number : " + std::to_string(record->line) + "T");
  context.sink.WriteLine("Address     : " + Hex4(pc) + "H");
  context.sink.WriteLine("Disassembly : " + code);
}

void InfoCommand(SimContext& context, const CommandArgs&) {
  if (context.screen != nullptr)
    context.screen->ShowSourceInfo();
  else
    PrintPcSourceInfo(context);
}

void ColoursCommand(SimContext& context, const CommandArgs&) {
  if (context.screen != nullptr) {
    context.screen->RunColoursDialog();
    return;
  }
  context.sink.WriteLine("Cannot set colors.");
  // Writes the context's present colours into the current directory.
  SaveColours(context, ".");
}

void MonochromeCommand(SimContext& context, const CommandArgs&) {
  // The colours must be set before the screen is asked to redraw, since ShowMonochrome draws with
  // what is already there.
  SetMonochromeColours(context);
  if (context.screen != nullptr) context.screen->ShowMonochrome();
}

void ScreenHelpCommand(SimContext& context, const CommandArgs& args) {
  if (context.screen == nullptr) {
    HelpCommand(context, args);
    return;
  }
  std::string words;
  // Starts at 1 to leave out the command word. The arguments are joined by single blanks whatever
  // spacing was typed; with none, `words` stays empty and help opens on the topic index.
  for (int i = 1; i < args.tokens.count; ++i) {
    if (i > 1) words += ' ';
    words += args.tokens.text[i];
  }
  context.screen->OpenHelp(words);
}

constexpr CommandBinding kDisplayBindings[] = {
    {CommandCode::kColors, ColoursCommand}, {CommandCode::kHelp, ScreenHelpCommand}, {CommandCode::kBw, MonochromeCommand},
    {CommandCode::kSource, SourceCommand},  {CommandCode::kInfo, InfoCommand},
};

}  // namespace

std::span<const CommandBinding> DisplayCommandBindings() { return kDisplayBindings; }

}  // namespace zev
