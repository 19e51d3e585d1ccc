// A chip, the pod link and the software pod on printer port 1 (a second
// software pod on port 3, port 2 missing), all on a fake clock, with the
// lines the chip prints and the pod state the screen would show.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/printer_ports.h"
#include "platform/sim_pod_port.h"
#include "pod/pod_link.h"
#include "simcore/machine.h"

namespace zev::testing {

class LineRecorder : public MessageOutput {
 public:
  void WriteLine(std::string_view text) override { lines.emplace_back(text); }
  void Write(std::string_view text) override { lines.emplace_back(text); }
  int Count(std::string_view text) const {
    int count = 0;
    for (const std::string& line : lines) count += line == text;
    return count;
  }
  std::vector<std::string> lines;
};

// The pod status field as the screen shows it.
class PodStateScreen : public ScreenRefresh {
 public:
  explicit PodStateScreen(const Machine& machine) : machine_(machine) {}
  void ShowPodState() override { state = machine_.PodAttached ? "POD:ENABLED" : "POD:missing"; }
  void RefreshAll() override { ++refreshes; }
  std::string state;
  int refreshes = 0;

 private:
  const Machine& machine_;
};

struct PodRig {
  PodRig();

  // The software pod of port 1 or 3.
  plat::SimPodPort& Sim(int port = 1) {
    pod.Port();  // port 1 is opened by the pod's first use
    bank.Port(port);
    return *sims[port == 3 ? 1 : 0];
  }
  // Changes the pod's outside world, then lets the answer hold run out.
  void Levels(const plat::SimPodLevels& levels) {
    Sim().SetLevels(levels);
    clock.Advance(1);
  }
  // The words port 1's pod received since the last call.
  std::vector<std::uint16_t> NewWords();
  // Places code at $200 and resets the chip onto it.
  void LoadProgram(const std::vector<std::uint8_t>& code);

  plat::FakeClock clock;
  std::array<plat::SimPodPort*, 2> sims{};
  plat::PrinterPortBank bank;
  Machine machine;
  LineRecorder messages;
  PodStateScreen screen{machine};
  Pod pod{machine, bank, clock};
  std::size_t seen = 0;
};

}  // namespace zev::testing
