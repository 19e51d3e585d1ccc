// The command families linked into zev05k. A family that lands adds its
// line here; when two families bind one code, the earlier one wins.
#include "commands/asm_commands.h"
#include "commands/capture_commands.h"
#include "commands/command_loop.h"
#include "commands/dispatcher.h"
#include "commands/display_commands.h"
#include "commands/object_commands.h"
#include "commands/program_command.h"
#include "commands/pod_commands.h"
#include "commands/run_commands.h"
#include "commands/script_commands.h"
#include "commands/startup.h"
#include "commands/value_commands.h"

namespace zev {

std::vector<CommandFamily> BuiltInCommandFamilies() {
  return {
      RunCommandBindings(),
      ObjectCommandBindings(),
      ScriptCommandBindings(),
      CaptureCommandBindings(),
      AsmCommandBindings(),
      LoopCommandBindings(),
      ValueCommandBindings(),
      DisplayCommandBindings(),
      ProgramCommandBindings(),
      PodCommandBindings(),
  };
}

// Start-up services of the families above.
StartupHooks BuiltInStartupHooks() {
  StartupHooks hooks;
  hooks.loadObject = LoadStartupObject;
  hooks.openScript = OpenStartupScript;
  return hooks;
}

}  // namespace zev
