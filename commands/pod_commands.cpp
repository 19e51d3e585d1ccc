#include "commands/pod_commands.h"

#include <array>

#include "commands/object_services.h"
#include "pod/pod_command.h"

namespace zev {
namespace {

constexpr std::string_view kTestPage = "ZEV05K - version       VERSION 1.3     \n\f\n";

void PodCommand(SimContext& context, const CommandArgs& args) {
  if (context.pod == nullptr) {
    context.sink.WriteLine(kPodNotAttached);
    return;
  }
  if (args.tokens.count < 2) {
    PodStatusCommand(*context.pod);
    return;
  }
  const bool taken =
      PodPortCommand(*context.pod, args.notAValue ? std::nullopt : std::optional<unsigned>(args.value));
  if (!taken) context.failureSeen = true;  // a refused port fails a batch run
}

// The printer stands in for the DOS printer device of the pod's port. With
// printer echo on it is open already and stays open.
void TestPort(SimContext& context, const CommandArgs&) {
  plat::PrinterSink& printer = Services(context).printer;
  const bool wasOpen = printer.IsOpen();
  bool ok = printer.Open() && printer.Write(kTestPage);
  if (!wasOpen) ok = printer.Close() && ok;
  if (!ok) ReportFailure(context, kPrinterPortError);
}

constexpr std::array<CommandBinding, 2> kBindings{{
    {CommandCode::kPod, PodCommand},
    {CommandCode::kTestPort, TestPort},
}};

}  // namespace

std::span<const CommandBinding> PodCommandBindings() { return kBindings; }

std::unique_ptr<Pod> AttachPod(SimContext& context, plat::PrinterPortBank& ports, plat::Clock& clock) {
  auto pod = std::make_unique<Pod>(context.machine, ports, clock, PodBitWait);
  context.machine.hooks.pod = pod.get();
  context.pod = pod.get();
  return pod;
}

}  // namespace zev
