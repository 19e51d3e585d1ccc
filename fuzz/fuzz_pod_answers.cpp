// The pod's answers: the pod link's exchanges (detect, reset, status reads,
// port writes, the attention line, the version) against a port whose status
// register reads back the input's bytes in turn, then again from the start.
// Input: eight operation bytes, then the status bytes.
#include <cstdint>
#include <memory>

#include "fuzz/fuzz_support.h"
#include "fuzz/status_port.h"
#include "platform/clock.h"
#include "platform/printer_ports.h"
#include "pod/pod_link.h"
#include "simcore/machine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 8 || size > 512) return 0;
  const uint8_t* status = data + 8;
  const std::size_t statusSize = size - 8;
  plat::PrinterPortBank bank(plat::PrinterPortSettings(), [&](const plat::PrinterPortSetting&) {
    return plat::PrinterPortOpening{std::make_unique<fuzz::StatusPort>(
                                        status, statusSize, "the pod link reads the status register without end"),
                                    ""};
  });
  zev::Machine machine;
  machine.PC = zev::PcUndefined;
  zev::InitMachine(machine);
  fuzz::StepClock clock;
  zev::Pod pod(machine, bank, clock);
  pod.SetPodPort(1);
  for (int k = 0; k < 8; ++k) {
    switch (data[k] % 8) {
      case 0: (void)pod.PodDetect(); break;
      case 1: pod.PodReset(); break;
      case 2: pod.StatusRead(); break;
      case 3: pod.PodTransfer(static_cast<uint8_t>(data[k] >> 3 & 5), data[(k + 1) % 8]); break;
      case 4: (void)pod.PodAttention(); break;
      case 5: pod.ShowVersion(); break;
      case 6: pod.ShowPodState(); break;
      case 7: pod.UsePort(1); break;
    }
    fuzz::Check(pod.PodPort() >= 1 && pod.PodPort() <= 3, "the pod left its port");
  }
  return 0;
}
