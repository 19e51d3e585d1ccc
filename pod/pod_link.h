#pragma once
// The pod on the printer port: the simulated PORTA, PORTB, DDRA and DDRB go
// out to real pins, and the pins' levels, the RESET and IRQ lines and the
// pod's version come back, one 16-bit word each way, clocked bit by bit
// through the port's control and status registers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/printer_ports.h"
#include "simcore/machine.h"
#include "simcore/sim_hooks.h"

namespace zev {

inline constexpr std::string_view kPodNotResponding = "POD not responding! - check port, power and connections.";
inline constexpr std::string_view kPodCausedReset = "POD CAUSED RESET";
inline constexpr std::string_view kPodUnsettled =
    "POD answers do not settle - POD switched off, check port, power and connections.";

// Pod command bytes.
inline constexpr std::uint8_t kPodVersionQuery = 2;
inline constexpr std::uint8_t kPodStatusQuery = 12;

// "PortA - 3F PortB - 01 Reset - 1 Irq - 1 Version - 01"
std::string PodVersionLine(std::uint16_t response);

class Pod final : public PodLink {
 public:
  // The pause with the clock active in every bit, for the pod to answer.
  using BitWait = std::function<void()>;
  // A transfer gives up after this many exchanges without two equal answers.
  static constexpr int kMaxExchanges = 50;

  Pod(zev::Machine& machine, plat::PrinterPortBank& ports, plat::Clock& clock, BitWait bitWait = {});

  zev::Machine& Machine() { return machine_; }
  int PodPort() const { return port_; }
  bool PodEnabled() const { return enabled_; }
  std::uint8_t PodVersion() const { return version_; }
  bool PodResetLevel() const { return resetLevel_; }
  bool PortExists(int port) const { return ports_.Exists(port); }
  // The current port's back end, shared with the programming socket. A port
  // that cannot be opened says why once and acts as an unconnected port.
  plat::PrinterPort& Port();
  // Start-up's choice of port; nothing is sent.
  void SetPodPort(int port);

  std::uint16_t PodExchange(std::uint8_t command, std::uint8_t data);
  void PodTransfer(std::uint8_t command, std::uint8_t data);
  void StatusRead() { PodTransfer(kPodStatusQuery, 0); }
  void PodReset();
  bool PodDetect();  // true when the pod is missing
  bool PodAttention();
  void ShowPodState();
  // POD without an argument while the pod is enabled.
  void ShowVersion();
  // The port already checked: PodPort := port, reset, both directions sent.
  void UsePort(int port);
  // After the programming socket had the port.
  void RestoreAfterProgrammer();

  // The core's calls (simcore/sim_hooks.h).
  bool ResetLineLow() override { return !resetLevel_; }
  bool Attention() override { return PodAttention(); }
  void ExchangeStatus() override { StatusRead(); }
  void Transfer(std::uint8_t command, std::uint8_t data) override { PodTransfer(command, data); }
  void ResetAndDetect() override { PodDetect(); }

 private:
  std::optional<std::uint16_t> SettledExchange(std::uint8_t command, std::uint8_t data);
  void Apply(std::uint16_t response);
  void SetEnabled(bool enabled);
  void Say(std::string_view line);

  zev::Machine& machine_;
  plat::PrinterPortBank& ports_;
  plat::Clock& clock_;
  BitWait bitWait_;
  int port_ = 1;
  plat::PrinterPort* open_ = nullptr;  // the back end of port_, once opened
  bool enabled_ = false;
  std::uint8_t version_ = 0;
  bool resetLevel_ = true;
};

// The pause between a bit's clock edges on real hardware: a few
// microseconds of busy waiting.
void PodBitWait();

}  // namespace zev
