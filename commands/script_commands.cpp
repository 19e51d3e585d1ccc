/*
 * Opens script files and passes WAIT on to the running script.
 */
#include "commands/script_commands.h"

#include "commands/object_commands.h"
#include "commands/object_files.h"
#include "commands/object_services.h"

namespace zev {

namespace {

constexpr std::string_view kScriptPrompt = " Name of script file : ";

void Script(SimContext& c, const CommandArgs& args) {
  ScriptFile& script = Services(c).script;
  // Read before the name is asked for, because a keyboard line clears this flag.
  const bool fromScript = script.LineFromScript();
  const std::string name = WithDefaultExtension(AskFileName(c, args, kScriptPrompt), "scr");
  const auto file = FindFile(name);
  if (!file) {
    ReportFailure(c, "Script file " + name + " not found.");
    return;
  }
  // Only scripts opened from a script line count. The 17th in a row without a wait or keyboard
  // line is refused, and the running script is closed.
  if (fromScript && !script.CountChainedOpen()) {
    ReportFailure(c, kScriptLoop);
    return;
  }
  if (!script.Open(*file)) ReportFailure(c, "Script file " + name + " not found.");
}

// A run latched by the last wait goes into pendingResume, which ReadCommandLine looks at first.
void Wait(SimContext& c, const CommandArgs& args) { Services(c).script.Wait(c.sink, args.value, c.state.pendingResume); }

constexpr CommandBinding kBindings[] = {{CommandCode::kScript, Script}, {CommandCode::kWait, Wait}};

}  // namespace

std::span<const CommandBinding> ScriptCommandBindings() { return kBindings; }

void OpenStartupScript(SimContext& context, const std::filesystem::path& file) {
  Services(context).script.Open(file);
}

}  // namespace zev
