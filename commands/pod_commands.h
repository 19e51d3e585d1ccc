#pragma once
// POD (the pod's port and state) and TESTPORT (a test page on the printer).

#include <memory>
#include <span>

#include "commands/command_context.h"
#include "commands/sim_context.h"
#include "platform/clock.h"
#include "platform/printer_ports.h"
#include "pod/pod_link.h"

namespace zev {

inline constexpr std::string_view kPrinterPortError = "Printer or printer port error.";

// Bindings for codes 22 and 34.
std::span<const CommandBinding> PodCommandBindings();

// The program's pod link on its printer ports, plugged into the context
// and the chip; it lives as long as the context.
std::unique_ptr<Pod> AttachPod(SimContext& context, plat::PrinterPortBank& ports, plat::Clock& clock);

}  // namespace zev
