// The PROGRAM command's run on the part in the socket: the power-up
// prompts, the menu until the user quits, the power-down prompts. Giving
// the printer port back to the pod is the caller's.
#pragma once

#include "pod/programmer_console.h"
#include "pod/programmer_image.h"
#include "pod/socket_bus.h"
#include "simcore/machine.h"

namespace zev {

void RunProgrammer(SocketBus& bus, plat::Clock& clock, ProgrammerConsole& console, Machine& machine,
                   ProgrammerState& state);

}  // namespace zev
