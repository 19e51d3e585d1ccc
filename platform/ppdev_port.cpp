#include "platform/ppdev_port.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>

namespace plat {
namespace {

struct LineBit {
  std::uint8_t pc;      // the PC register's bit
  unsigned char ppdev;  // the parport layer's bit for the same line
};

// The parport layer uses the PC register's sense for every line (the port
// hardware does the inversions, as on a PC), so each line maps one to one.
constexpr LineBit kControlLines[] = {
    {0x01, PARPORT_CONTROL_STROBE},
    {0x02, PARPORT_CONTROL_AUTOFD},
    {0x04, PARPORT_CONTROL_INIT},
    {0x08, PARPORT_CONTROL_SELECT},
};
constexpr LineBit kStatusLines[] = {
    {0x08, PARPORT_STATUS_ERROR},   {0x10, PARPORT_STATUS_SELECT}, {0x20, PARPORT_STATUS_PAPEROUT},
    {0x40, PARPORT_STATUS_ACK},     {0x80, PARPORT_STATUS_BUSY},
};
constexpr std::uint8_t kUnusedStatusBits = 0x07;

// The claimed devices, for the signal handler: plain data only.
constexpr int kMaxClaims = 8;
volatile sig_atomic_t gClaimed[kMaxClaims] = {-1, -1, -1, -1, -1, -1, -1, -1};

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction gPrevious[std::size(kEndingSignals)];
bool gHandlersInstalled = false;

void ReleaseAllClaims() {
  for (auto& fd : gClaimed) {
    const int claimed = fd;
    if (claimed < 0) continue;
    fd = -1;
    ioctl(claimed, PPRELEASE);
    close(claimed);
  }
}

// Releases the claims, then lets the signal take the course it had before
// (the terminal's restore handler, or the default action).
void OnEndingSignal(int sig) {
  ReleaseAllClaims();
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    if (kEndingSignals[i] == sig) sigaction(sig, &gPrevious[i], nullptr);
  raise(sig);
}

void InstallHandlers() {
  if (gHandlersInstalled) return;
  struct sigaction action{};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    sigaction(kEndingSignals[i], &action, &gPrevious[i]);
  std::atexit(ReleaseAllClaims);
  gHandlersInstalled = true;
}

bool Remember(int fd) {
  for (auto& slot : gClaimed) {
    if (slot >= 0) continue;
    slot = fd;
    return true;
  }
  return false;
}

void Forget(int fd) {
  for (auto& slot : gClaimed)
    if (slot == fd) slot = -1;
}

bool StillClaimed(int fd) {
  for (const auto& slot : gClaimed)
    if (slot == fd) return true;
  return false;
}

class PpdevPort final : public PrinterPort {
 public:
  explicit PpdevPort(int fd) : fd_(fd) {}
  ~PpdevPort() override {
    // At exit the claim may be gone already.
    if (!StillClaimed(fd_)) return;
    Forget(fd_);
    ioctl(fd_, PPRELEASE);
    close(fd_);
  }
  PpdevPort(const PpdevPort&) = delete;
  PpdevPort& operator=(const PpdevPort&) = delete;

  void WriteData(std::uint8_t value) override {
    unsigned char byte = value;
    ioctl(fd_, PPWDATA, &byte);
  }
  void WriteControl(std::uint8_t value) override {
    unsigned char lines = PpdevControlBits(value);
    ioctl(fd_, PPWCONTROL, &lines);
  }
  std::uint8_t ReadStatus() override {
    unsigned char lines = 0;
    if (ioctl(fd_, PPRSTATUS, &lines) != 0) return kUnconnectedStatus;
    return PcStatusBits(lines);
  }

 private:
  int fd_;
};

std::string Failure(const std::string& device, const char* what, int error) {
  return "Cannot use printer port " + device + ": " + what + (error != 0 ? std::string(" (") + std::strerror(error) + ")" : "");
}

}  // namespace

unsigned char PpdevControlBits(std::uint8_t pcControl) {
  unsigned char lines = 0;
  for (const LineBit& line : kControlLines)
    if (pcControl & line.pc) lines |= line.ppdev;
  return lines;
}

std::uint8_t PcStatusBits(unsigned char ppdevStatus) {
  std::uint8_t status = kUnusedStatusBits;
  for (const LineBit& line : kStatusLines)
    if (ppdevStatus & line.ppdev) status |= line.pc;
  return status;
}

PrinterPortOpening OpenPpdevPort(const std::string& device) {
  const int fd = open(device.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return {nullptr, "Cannot open printer port " + device + ": " + std::strerror(errno)};
  auto fail = [&](const char* what) {
    const int error = errno;
    close(fd);
    return PrinterPortOpening{nullptr, Failure(device, what, error)};
  };
  if (ioctl(fd, PPEXCL) != 0) {
    if (errno == ENOTTY || errno == EINVAL) return fail("not a parallel port device");
    return fail("cannot get it for this program alone");
  }
  if (ioctl(fd, PPCLAIM) != 0) return fail("it is in use");
  InstallHandlers();
  if (!Remember(fd)) {
    ioctl(fd, PPRELEASE);
    errno = 0;
    return fail("too many ports open");
  }
  // Compatibility mode, data lines driven forward.
  int mode = IEEE1284_MODE_COMPAT;
  ioctl(fd, PPSETMODE, &mode);
  int reverse = 0;
  ioctl(fd, PPDATADIR, &reverse);
  return {std::make_unique<PpdevPort>(fd), {}};
}

}  // namespace plat
