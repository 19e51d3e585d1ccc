// The command families linked into zev05k. A family that lands adds its
// line here; when two families bind one code, the earlier one wins.
#include "commands/command_loop.h"
#include "commands/dispatcher.h"
#include "commands/startup.h"
#include "commands/value_commands.h"

namespace zev {

std::vector<CommandFamily> BuiltInCommandFamilies() {
  return {
      LoopCommandBindings(),
      ValueCommandBindings(),
  };
}

// Start-up services of the families above.
StartupHooks BuiltInStartupHooks() {
  StartupHooks hooks;
  return hooks;
}

}  // namespace zev
