/*
 * Puts the test rig together and feeds programs to its chip. The bank owns each software pod,
 * while sims keeps plain pointers for the tests. Messages, screen and pod are hooked to the chip
 * before port 1 is opened.
 */
#include "pod_rig.h"

#include <memory>

namespace zev::testing {
namespace {

plat::PrinterPortSettings RigSettings() {
  return plat::PrinterPortSettings(
      [](int port) -> std::optional<std::string> { return port == 2 ? "none" : "sim-pod"; }, nullptr);
}

}  // namespace

PodRig::PodRig()
    : bank(RigSettings(), [this](const plat::PrinterPortSetting&) {
        // Port 1 is always the first one opened.
        auto port = std::make_unique<plat::SimPodPort>(std::filesystem::path(),
                                                       [this] { return clock.NowMs() * 1000; });
        // Slots go by order of opening, so the constructor opens port 1 before a test can ask for
        // port 3.
        sims[sims[0] == nullptr ? 0 : 1] = port.get();
        return plat::PrinterPortOpening{std::move(port), {}};
      }) {
  InitMachine(machine);
  machine.hooks.messages = &messages;
  machine.hooks.screen = &screen;
  machine.hooks.pod = &pod;
  pod.Port();
}

std::vector<std::uint16_t> PodRig::NewWords() {
  const auto& received = Sim().Received();
  std::vector<std::uint16_t> words(received.begin() + static_cast<std::ptrdiff_t>(seen), received.end());
  seen = received.size();
  return words;
}

void PodRig::LoadProgram(const std::vector<std::uint8_t>& code) {
  for (std::size_t i = 0; i < code.size(); ++i) PokeCell(machine, 0x200 + static_cast<std::uint32_t>(i), code[i]);
  // High byte first: 02 00 means $0200.
  PokeCell(machine, kResetVector, 0x02);
  PokeCell(machine, kResetVector + 1, 0x00);
  ResetChip(machine);
  clock.Advance(1);
}

}  // namespace zev::testing
