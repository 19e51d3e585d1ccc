#include "commands/display_commands.h"

#include <string>

#include "commands/command_screen.h"
#include "commands/help_text.h"
#include "commands/sim_context.h"
#include "commands/startup.h"

namespace zev {

void SaveColours(SimContext& context, const std::filesystem::path& folder) {
  std::string error;
  if (!SaveColourFile(folder, context.colours, error))
    ReportFailure(context, "Cannot write color file " + (folder / kColourFileName).string() + ": " + error);
}

namespace {

void SourceCommand(SimContext& context, const CommandArgs&) {
  if (context.screen != nullptr)
    context.screen->ToggleSourceDisplay();
  else
    context.state.sourceDisplay = !context.state.sourceDisplay;
}

void InfoCommand(SimContext& context, const CommandArgs&) {
  if (context.screen != nullptr) context.screen->ShowSourceInfo();
}

void ColoursCommand(SimContext& context, const CommandArgs&) {
  if (context.screen != nullptr) {
    context.screen->RunColoursDialog();
    return;
  }
  context.sink.WriteLine("Cannot set colors.");
  SaveColours(context, ".");
}

void MonochromeCommand(SimContext& context, const CommandArgs&) {
  SetMonochromeColours(context);
  if (context.screen != nullptr) context.screen->ShowMonochrome();
}

void ScreenHelpCommand(SimContext& context, const CommandArgs& args) {
  if (context.screen == nullptr) {
    HelpCommand(context, args);
    return;
  }
  std::string words;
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
