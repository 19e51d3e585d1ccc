#include "pod/pod_link.h"

#include <chrono>

#include "simcore/peripherals.h"

namespace zev {
namespace {

// Control register values of a pod transfer (STROBE bit 0, AUTO FEED bit 1,
// INIT bit 2, SELECT IN bit 3, as the PC register holds them).
constexpr std::uint8_t kIdle = 6;          // data bit 0 presented, clock inactive
constexpr std::uint8_t kDataOne = 4;       // data bit 1 presented, clock inactive
constexpr std::uint8_t kClockZero = 14;    // data bit 0, clock active
constexpr std::uint8_t kClockOne = 12;     // data bit 1, clock active
constexpr std::uint8_t kResetPod = 3;      // INIT low
constexpr std::uint8_t kAnswerBit = 0x08;  // status ERROR

constexpr int kResetHoldMs = 30;
constexpr int kResetRecoverMs = 10;
constexpr int kRereadMs = 1;
constexpr auto kBitWait = std::chrono::microseconds(10);

bool ValidVersion(unsigned version) { return version >= 1 && version <= 14; }

std::uint8_t RegisterByte(const Machine& machine, std::uint16_t address) {
  return static_cast<std::uint8_t>(machine.memory.cells[address] & 0xFF);
}

}  // namespace

std::string PodVersionLine(std::uint16_t r) {
  return "PortA - " + Hex2(r >> 8u) + " PortB - " + Hex2(r & 3u) + " Reset - " + std::to_string((r >> 2) & 1) +
         " Irq - " + std::to_string((r >> 3) & 1) + " Version - " + Hex2((r >> 4u) & 15u);
}

void PodBitWait() {
  const auto until = std::chrono::steady_clock::now() + kBitWait;
  while (std::chrono::steady_clock::now() < until) {
  }
}

Pod::Pod(zev::Machine& machine, plat::PrinterPortBank& ports, plat::Clock& clock, BitWait bitWait)
    : machine_(machine), ports_(ports), clock_(clock), bitWait_(std::move(bitWait)) {
  SetEnabled(false);
}

void Pod::Say(std::string_view line) { machine_.hooks.messages->WriteLine(line); }

plat::PrinterPort& Pod::Port() {
  if (open_ == nullptr) {
    std::string error;
    open_ = &ports_.Port(port_, &error);
    if (!error.empty()) Say(error);
  }
  return *open_;
}

void Pod::SetPodPort(int port) {
  port_ = port;
  open_ = nullptr;
}

void Pod::SetEnabled(bool enabled) {
  enabled_ = enabled;
  machine_.PodAttached = enabled;  // the core makes no pod calls without it
}

std::uint16_t Pod::PodExchange(std::uint8_t command, std::uint8_t data) {
  plat::PrinterPort& port = Port();
  unsigned word = command * 256u + data;
  std::uint16_t response = 0;
  for (int i = 0; i < 16; ++i) {
    const bool one = (word & 0x8000) != 0;
    port.WriteControl(one ? kDataOne : kIdle);
    port.WriteControl(one ? kClockOne : kClockZero);
    if (bitWait_) bitWait_();
    port.WriteControl(kIdle);
    const bool answer = (port.ReadStatus() & kAnswerBit) != 0;
    response = static_cast<std::uint16_t>(response << 1 | (answer ? 1 : 0));
    word <<= 1;
  }
  return response;
}

std::optional<std::uint16_t> Pod::SettledExchange(std::uint8_t command, std::uint8_t data) {
  std::uint16_t previous = PodExchange(command, data);
  for (int exchanges = 1; exchanges < kMaxExchanges; ++exchanges) {
    clock_.Delay(kRereadMs);
    const std::uint16_t next = PodExchange(command, data);
    if (next == previous) return next;
    previous = next;
  }
  return std::nullopt;
}

void Pod::PodTransfer(std::uint8_t command, std::uint8_t data) {
  const std::optional<std::uint16_t> response = SettledExchange(command, data);
  // A transfer takes a millisecond or more: a free run looks at the keyboard
  // and the attention line after each one, so that a key still stops it at
  // once however often the program touches its ports.
  machine_.PollCountdown = 1;
  if (!response) {
    // A line that never settles: the simulator goes on with its own inputs.
    SetEnabled(false);
    Say(kPodUnsettled);
    ShowPodState();
    return;
  }
  version_ = static_cast<std::uint8_t>((*response >> 4) & 15);
  if (!ValidVersion(version_)) {
    // No pod answered: its all-ones (or all-zeros) word says nothing about
    // the pins, so the simulated inputs stay as they are.
    SetEnabled(false);
    Say(kPodNotResponding);
    ShowPodState();
    return;
  }
  SetEnabled(true);
  Apply(*response);
}

void Pod::Apply(std::uint16_t r) {
  SetInputA(machine_, r >> 8);  // with the port A interrupt edge (PIRQ)
  SetInputB(machine_, r & 3);
  const bool resetHigh = (r & 4) != 0;
  if (resetLevel_ && !resetHigh) {
    // It may come while the prompt waits: the message gets a line of its own.
    machine_.hooks.messages->EndOpenLine();
    Say(kPodCausedReset);
  }
  resetLevel_ = resetHigh;
  SetIrqPin(machine_, (r >> 3) & 1);  // a falling edge requests the interrupt
}

void Pod::PodReset() {
  plat::PrinterPort& port = Port();
  port.WriteControl(kResetPod);
  clock_.Delay(kResetHoldMs);
  port.WriteControl(kIdle);
  clock_.Delay(kResetRecoverMs);
}

bool Pod::PodDetect() {
  PodReset();
  StatusRead();
  ShowPodState();
  return !enabled_;
}

bool Pod::PodAttention() { return (Port().ReadStatus() & kAnswerBit) == 0; }

void Pod::ShowPodState() { machine_.hooks.screen->ShowPodState(); }

void Pod::ShowVersion() { Say(PodVersionLine(PodExchange(kPodVersionQuery, 0))); }

void Pod::UsePort(int port) {
  SetPodPort(port);
  PodReset();
  PodTransfer(static_cast<std::uint8_t>(kDdrA), RegisterByte(machine_, kDdrA));
  PodTransfer(static_cast<std::uint8_t>(kDdrB), RegisterByte(machine_, kDdrB));
  if (!enabled_) return;
  ShowVersion();
  ShowPodState();
}

void Pod::RestoreAfterProgrammer() {
  PodReset();
  clock_.Delay(1);
  PodTransfer(static_cast<std::uint8_t>(kDdrA), RegisterByte(machine_, kDdrA));
  PodTransfer(static_cast<std::uint8_t>(kDdrB), RegisterByte(machine_, kDdrB));
}

}  // namespace zev
