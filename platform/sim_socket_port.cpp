/*
 * Plays the part's side of the socket through three port registers. WriteControl watches the reset
 * and clock bits: enough clocks under reset let the part run on release, and each later pair of
 * clocks hands the data byte to the core. The core's loads and stores come back through Read and
 * Write, which lead to the registers, RAM and EPROM cells, and ReadStatus shows the outcome to the
 * host.
 */
#include "platform/sim_socket_port.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include <unistd.h>

namespace plat {
namespace {

constexpr std::uint8_t kResetBit = 0x01;
constexpr std::uint8_t kClockBit = 0x04;
constexpr std::uint8_t kSyncBits = 0x0A;

constexpr std::uint8_t kNoPodAnswer = 0x08;  // ERROR high: nothing answers the pod protocol
constexpr std::uint8_t kHandshake = 0x20;
constexpr std::uint8_t kAnswer = 0x40;

constexpr std::uint16_t kPebsr = 0x0E;
constexpr std::uint16_t kPecsr = 0x0F;
constexpr std::uint16_t kEpcr = 0x18;
constexpr std::uint16_t kTestControl = 0x1F;

constexpr std::uint8_t kEpgm = 0x01;
constexpr std::uint8_t kMpgm = 0x02;
constexpr std::uint8_t kElat = 0x04;
constexpr std::uint8_t kPepgm = 0x20;

// A file that doesn't exist yet is judged by its folder, the current one for a bare name. On
// refusal, errno from access() supplies the caller's message.
bool Writable(const std::string& file) {
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return ::access(file.c_str(), W_OK) == 0;
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty()) folder = ".";
  return ::access(folder.c_str(), W_OK) == 0;
}

bool InEprom(std::uint16_t address) {
  return address >= kSocketEpromFirst && address < kSocketEpromFirst + kSocketEpromSize;
}

}  // namespace

// The core only stores the reference here, so no memory access reaches this object before it is
// complete.
SimSocketPort::SimSocketPort(SimSocketPart part) : part_(std::move(part)), cpu_(*this) {}

SimSocketPort::~SimSocketPort() {
  if (!part_.SaveIfChanged(saveError_)) std::fprintf(stderr, "zev05k: sim-socket: %s\n", saveError_.c_str());
}

void SimSocketPort::WriteControl(std::uint8_t value) {
  const bool clock = (value & kClockBit) != 0;
  const bool rising = clock && !clockHigh_;
  clockHigh_ = clock;
  if (value & kResetBit) {
    if (!resetHeld_) EnterReset();
    // Only rising clock edges with both sync bits high count. An edge in the same write that
    // enters reset counts too, since EnterReset has already zeroed the counter.
    if (rising && (value & kSyncBits) == kSyncBits && syncClocks_ < kSocketSyncClocks) ++syncClocks_;
    return;
  }
  if (resetHeld_) ReleaseReset();
  if (!rising || !running_) return;
  // Two clocks make one bus cycle; the part takes the data lines on the
  // second.
  secondClock_ = !secondClock_;
  if (!secondClock_) cpu_.BusCycle(data_);
}

std::uint8_t SimSocketPort::ReadStatus() {
  std::uint8_t status = kNoPodAnswer;
  // Under reset the bit stays high until enough clocks have come, then drops; after release it is
  // high only if the part is running. A mute part shows the reverse, high under reset and low
  // afterwards.
  const bool handshake = resetHeld_ ? (part_.Faults().mute || syncClocks_ < kSocketSyncClocks) : running_;
  if (handshake) status |= kHandshake;
  // With the program counter at $00F0 after a BCC's two bytes and an offset of $20, a taken branch
  // gives $0110 and sets the bit; one not taken leaves it clear.
  if (running_ && AnswerDriven() && (cpu_.Pc() & 0x100) != 0) status |= kAnswer;
  return status;
}

void SimSocketPort::EnterReset() {
  resetHeld_ = true;
  running_ = false;
  syncClocks_ = 0;
  // Held in reset, the part is at rest: a good moment to keep what was
  // programmed.
  if (!part_.SaveIfChanged(saveError_)) std::fprintf(stderr, "zev05k: sim-socket: %s\n", saveError_.c_str());
}

void SimSocketPort::ReleaseReset() {
  resetHeld_ = false;
  running_ = !part_.Faults().mute && syncClocks_ >= kSocketSyncClocks;
  secondClock_ = false;
  // The mode bits are lost at each release, so the fed code must set program or read mode again.
  // RAM keeps its contents.
  testControl_ = epcr_ = pebsr_ = pecsr_ = 0;
  latched_ = false;
  cpu_.Reset();
}

std::uint8_t SimSocketPort::Read(std::uint16_t address) {
  if (InEprom(address)) return part_.EpromByte(address);
  switch (address) {
    case kSocketMorAddress: return part_.Mor();
    case kPebsr: return pebsr_;
    case kPecsr: return static_cast<std::uint8_t>((part_.PersonalityBit(pebsr_ & 63) ? 0x80 : 0) | (pecsr_ & kPepgm));
    case kEpcr: return epcr_;
    case kTestControl: return testControl_;
    default: return address < 256 ? ram_[address] : 0;
  }
}

void SimSocketPort::Write(std::uint16_t address, std::uint8_t value) {
  if (InEprom(address)) {
    // With ELAT set a write latches the address and data to be programmed.
    if (epcr_ & kElat) {
      latchAddress_ = address;
      latchData_ = value;
      latched_ = true;
    }
    return;
  }
  switch (address) {
    case kSocketMorAddress: morLatch_ = value; return;
    case kPebsr: pebsr_ = value; return;
    case kPecsr: WritePecsr(value); return;
    case kEpcr: WriteEpcr(value); return;
    case kTestControl: testControl_ = value; return;
    default:
      if (address < 256) ram_[address] = value;
  }
}

void SimSocketPort::WriteEpcr(std::uint8_t value) {
  // Worked out before epcr_ is replaced, so a bit counts only when it goes from 0 to 1. To program
  // a byte, write $04, store the byte at its EPROM address, then write $05; writing $05 again does
  // nothing until EPGM has been low.
  const auto rising = static_cast<std::uint8_t>(value & ~epcr_);
  epcr_ = value & (kElat | kMpgm | kEpgm);
  if ((rising & kEpgm) && (epcr_ & kElat) && latched_ && ProgramMode())
    part_.ProgramEprom(latchAddress_, latchData_);
  if (rising & kMpgm) part_.ProgramMor(morLatch_);
  if ((epcr_ & kElat) == 0) latched_ = false;
}

void SimSocketPort::WritePecsr(std::uint8_t value) {
  // The selected bit is programmed once, as PEPGM rises. Choosing another bit while PEPGM stays
  // high programs nothing.
  if ((value & kPepgm) && !(pecsr_ & kPepgm) && ProgramMode()) part_.ProgramPersonalityBit(pebsr_ & 63);
  pecsr_ = value & kPepgm;
}

std::unique_ptr<PrinterPort> OpenSimSocketPort(const std::string& argument, std::string& error) {
  const std::optional<SocketSetting> setting = ParseSocketSetting(argument, error);
  if (!setting) return nullptr;
  SimSocketPart part(setting->file, setting->faults);
  if (!part.Load(error)) return nullptr;
  // A part whose programming could not be kept is refused now, while the
  // reason can still be shown.
  if (!setting->file.empty() && !Writable(setting->file)) {
    error = "cannot write " + setting->file + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<SimSocketPort>(std::move(part));
}

}  // namespace plat
