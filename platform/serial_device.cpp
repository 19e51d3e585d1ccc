/*
 * Opens a tty line exclusively, sets it raw and moves bytes with non-blocking reads and writes,
 * while a table of slots outside the class remembers how each open device was found. Open claims a
 * slot through TakeSlot, SetLine applies speed and framing, and Close puts the saved state back
 * before it frees the slot and the descriptor. The table is global because the exit handler and
 * the signal hook must reach it without a SerialDevice object. Calls on a device that is not open
 * fail or return nothing.
 */
#include "platform/serial_device.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/terminal_restore.h"

namespace plat {
namespace {

// What a device looked like when it was opened, kept where a signal
// handler can put it back: plain data, async-signal-safe calls only.
struct RestoreSlot {
  // Set last by TakeSlot and cleared first by FreeSlot, so a set flag stands for a slot whose
  // other fields are filled in.
  volatile sig_atomic_t used = 0;
  int fd = -1;
  termios saved{};
  int modemBits = 0;
  // False where TIOCMGET failed; PutBack then skips restoring the lines, since modemBits holds no
  // real reading.
  bool modemKnown = false;
  bool dropAtClose = false;
};

RestoreSlot gSlots[SerialDevice::kMaxOpen];
bool gExitHookInstalled = false;

// How long a close waits for bytes still on their way out before the
// settings change under them.
constexpr int kDrainMs = 2000;

// TIOCMBIS can only raise lines and TIOCMBIC can only lower them, so the saved bits are split into
// two masks: found with DTR on and RTS off, raise is DTR and lower is RTS. The drop comes last so
// that it overrides what was just raised. This also runs in a signal handler, so it must not
// allocate, lock or use stdio.
void PutBack(const RestoreSlot& slot, bool drop) {
  // TCSANOW does not wait for output to drain; Close does its own bounded wait beforehand.
  tcsetattr(slot.fd, TCSANOW, &slot.saved);
  if (slot.modemKnown) {
    int raise = slot.modemBits & (TIOCM_DTR | TIOCM_RTS);
    int lower = ~slot.modemBits & (TIOCM_DTR | TIOCM_RTS);
    if (raise != 0) ioctl(slot.fd, TIOCMBIS, &raise);
    if (lower != 0) ioctl(slot.fd, TIOCMBIC, &lower);
  }
  if (drop || slot.dropAtClose) {
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(slot.fd, TIOCMBIC, &lines);
  }
  // The exclusive mark sits on the terminal rather than on this descriptor, so it is cleared
  // explicitly.
  ioctl(slot.fd, TIOCNXCL);
}

bool AnySlotUsed() {
  for (const RestoreSlot& slot : gSlots) {
    if (slot.used) return true;
  }
  return false;
}

void RestoreAtExit() { RestoreSerialDevices(); }

// Returns the index of the first free slot, -1 when all are taken, or -2 when the settings cannot
// be read; in that last case errno still holds the tcgetattr error for Open, and the slot stays
// free because used was never set.
int TakeSlot(int fd, bool dropAtClose) {
  for (int i = 0; i < SerialDevice::kMaxOpen; ++i) {
    RestoreSlot& slot = gSlots[i];
    if (slot.used) continue;
    slot.fd = fd;
    if (tcgetattr(fd, &slot.saved) != 0) return -2;
    slot.modemKnown = ioctl(fd, TIOCMGET, &slot.modemBits) == 0;
    slot.dropAtClose = dropAtClose;
    slot.used = 1;
    // An atexit handler cannot be withdrawn, so it is registered once per process; with no slot in
    // use it finds nothing to do.
    if (!gExitHookInstalled) {
      std::atexit(RestoreAtExit);
      gExitHookInstalled = true;
    }
    SetEndingSignalHook(RestoreSerialDevices);
    return i;
  }
  return -1;
}

// The signal hook goes only with the last device, since the others still rely on it.
void FreeSlot(int index) {
  gSlots[index].used = 0;
  gSlots[index].fd = -1;
  if (!AnySlotUsed()) SetEndingSignalHook(nullptr);
}

struct BaudCode {
  int baud;
  speed_t code;
};

constexpr BaudCode kBaudCodes[] = {
    {110, B110},     {134, B134},     {150, B150},     {200, B200},   {300, B300},
    {600, B600},     {1200, B1200},   {1800, B1800},   {2400, B2400}, {4800, B4800},
    {9600, B9600},   {19200, B19200}, {38400, B38400}, {57600, B57600},
    {115200, B115200},
};

const BaudCode* FindBaud(int baud) {
  for (const BaudCode& entry : kBaudCodes) {
    if (entry.baud == baud) return &entry;
  }
  return nullptr;
}

// Gives 0 for a rate outside the table, which CurrentLine passes on as the baud.
int BaudOf(speed_t code) {
  for (const BaudCode& entry : kBaudCodes) {
    if (entry.code == code) return entry.baud;
  }
  return 0;
}

// Indexed by data bits minus 5, so 7 data bits pick index 2, CS7.
constexpr tcflag_t kSizeBits[] = {CS5, CS6, CS7, CS8};

SerialOpenResult Failure(SerialOpenError error, int e) { return SerialOpenResult{error, e}; }

// Another program holds the line: it locked it (flock, as terminal programs
// do) or made it exclusive (which root's open passes, so ask).
bool HeldElsewhere(int fd) {
  // A lock gained here is kept until fd is closed, so the check is also our own claim. A flock
  // that fails for another reason than a holder does not count as busy.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  int exclusive = 0;
  return ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0;
}

}  // namespace

SerialOpenError SerialErrorFromErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR: return SerialOpenError::kMissing;
    case EBUSY:
    case EWOULDBLOCK: return SerialOpenError::kBusy;
    case EACCES:
    case EPERM:
    case EROFS: return SerialOpenError::kNoPermission;
    case EIO:
    case ENXIO:
    case ENODEV: return SerialOpenError::kNoUart;
    case EISDIR:
    case ENOTTY: return SerialOpenError::kNotSerial;
    default: return SerialOpenError::kOther;
  }
}

std::string SerialOpenReason(const SerialOpenResult& result, const std::string& path) {
  switch (result.error) {
    case SerialOpenError::kNone: return "";
    case SerialOpenError::kMissing: return path + " does not exist";
    case SerialOpenError::kBusy: return path + " is in use by another program";
    case SerialOpenError::kNoPermission: return "no permission to open " + path;
    case SerialOpenError::kNoUart: return "no UART answers at " + path;
    case SerialOpenError::kNotSerial: return path + " is not a serial port";
    case SerialOpenError::kTooMany: return "too many serial ports open";
    case SerialOpenError::kOther: break;
  }
  return path + ": " + std::strerror(result.errnoValue);
}

bool SerialBaudSupported(int baud) { return FindBaud(baud) != nullptr; }

SerialDevice::~SerialDevice() { Close(false); }

SerialOpenResult SerialDevice::Open(const std::string& path, bool dropAtClose) {
  Close(false);
  // O_NOCTTY keeps the line from becoming the program's controlling terminal.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    return Failure(SerialErrorFromErrno(e), e);
  }
  if (!isatty(fd)) {
    close(fd);
    return Failure(SerialOpenError::kNotSerial, ENOTTY);
  }
  if (HeldElsewhere(fd)) {
    close(fd);
    return Failure(SerialOpenError::kBusy, EBUSY);
  }
  // Must follow HeldElsewhere, which would otherwise find our own mark and report the port as
  // busy.
  ioctl(fd, TIOCEXCL);
  int slot = TakeSlot(fd, dropAtClose);
  if (slot < 0) {
    // Copied before the ioctl and close below, either of which may overwrite errno.
    int e = errno;
    ioctl(fd, TIOCNXCL);
    close(fd);
    return slot == -1 ? Failure(SerialOpenError::kTooMany, EMFILE)
                      : Failure(SerialErrorFromErrno(e), e);
  }
  fd_ = fd;
  slot_ = slot;
  path_ = path;
  return {};
}

// Any parity but 'O' or 'E' means none, and any stopBits but 2 means one. For 7 bits, even parity
// and one stop bit, the flags are CS7 and PARENB, without PARODD or CSTOPB.
bool SerialDevice::SetLine(const SerialLine& line) {
  const BaudCode* baud = FindBaud(line.baud);
  if (fd_ < 0 || baud == nullptr || line.dataBits < 5 || line.dataBits > 8) {
    errno = EINVAL;
    return false;
  }
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
  // cfmakeraw leaves CS8 set, and the size codes share bits: without clearing CSIZE, adding CS7
  // would still read as CS8.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= kSizeBits[line.dataBits - 5] | CLOCAL | CREAD;
  if (line.parity == 'O') t.c_cflag |= PARENB | PARODD;
  if (line.parity == 'E') t.c_cflag |= PARENB;
  if (line.stopBits == 2) t.c_cflag |= CSTOPB;
  // With VMIN and VTIME both 0 a read returns at once, even with nothing.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, baud->code);
  cfsetospeed(&t, baud->code);
  return tcsetattr(fd_, TCSANOW, &t) == 0;
}

std::optional<SerialLine> SerialDevice::CurrentLine() const {
  termios t{};
  if (fd_ < 0 || tcgetattr(fd_, &t) != 0) return std::nullopt;
  SerialLine line;
  line.baud = BaudOf(cfgetospeed(&t));
  line.parity = (t.c_cflag & PARENB) == 0 ? 'N' : (t.c_cflag & PARODD) != 0 ? 'O' : 'E';
  for (int bits = 5; bits <= 8; ++bits) {
    if ((t.c_cflag & CSIZE) == kSizeBits[bits - 5]) line.dataBits = bits;
  }
  line.stopBits = (t.c_cflag & CSTOPB) != 0 ? 2 : 1;
  return line;
}

bool SerialDevice::RaiseModemLines() {
  int lines = TIOCM_DTR | TIOCM_RTS;
  return fd_ >= 0 && ioctl(fd_, TIOCMBIS, &lines) == 0;
}

std::optional<int> SerialDevice::ModemBits() const {
  int bits = 0;
  if (fd_ < 0 || ioctl(fd_, TIOCMGET, &bits) != 0) return std::nullopt;
  return bits;
}

long SerialDevice::Read(uint8_t* buffer, std::size_t max) {
  if (fd_ < 0 || max == 0) return 0;
  ssize_t n = read(fd_, buffer, max);
  if (n >= 0) return static_cast<long>(n);
  // No data yet and an interrupted call are ordinary, so the caller sees 0 and can try again.
  return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

long SerialDevice::Write(const uint8_t* bytes, std::size_t count) {
  if (fd_ < 0 || count == 0) return 0;
  ssize_t n = write(fd_, bytes, count);
  // The count may be short of what was asked; the rest is for the caller to send again.
  if (n >= 0) return static_cast<long>(n);
  return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

bool SerialDevice::WaitWritable(int timeoutMs) {
  if (fd_ < 0) return false;
  pollfd p{fd_, POLLOUT, 0};
  // poll also returns 1 for a hangup or an error, hence the test of POLLOUT. A signal that
  // interrupts it gives false before the time is up.
  return poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLOUT) != 0;
}

int SerialDevice::OutputPending() const {
  int pending = 0;
  // An unknown count reads as 0, so Close does not wait on a device that cannot tell.
  if (fd_ < 0 || ioctl(fd_, TIOCOUTQ, &pending) != 0) return 0;
  return pending;
}

void SerialDevice::DiscardInput() {
  if (fd_ >= 0) tcflush(fd_, TCIFLUSH);
}

std::optional<SerialErrorCounts> SerialDevice::ErrorCounts() const {
  serial_icounter_struct counts{};
  if (fd_ < 0 || ioctl(fd_, TIOCGICOUNT, &counts) != 0) return std::nullopt;
  SerialErrorCounts result;
  // Bytes lost in the UART and bytes lost in the kernel's buffer are added: 2 and 3 give 5.
  result.overrun = static_cast<uint32_t>(counts.overrun + counts.buf_overrun);
  result.parity = static_cast<uint32_t>(counts.parity);
  result.framing = static_cast<uint32_t>(counts.frame);
  result.breaks = static_cast<uint32_t>(counts.brk);
  return result;
}

std::optional<int> SerialDevice::KernelUartType() const {
  serial_struct info{};
  if (fd_ < 0 || ioctl(fd_, TIOCGSERIAL, &info) != 0 || info.type == PORT_UNKNOWN) {
    return std::nullopt;
  }
  return info.type;
}

// Does nothing when already closed, so Open and the destructor can call it freely. The wait ends
// when output is gone or after kDrainMs, so a stalled line cannot hold up the program.
void SerialDevice::Close(bool dropModemLines) {
  if (fd_ < 0) return;
  SystemClock clock;
  int64_t until = clock.NowMs() + kDrainMs;
  while (OutputPending() > 0 && clock.NowMs() < until) clock.Delay(5);
  PutBack(gSlots[slot_], dropModemLines);
  // Freed before the descriptor is closed, so a signal in between cannot make the handler act on a
  // number that is closed or already reused.
  FreeSlot(slot_);
  close(fd_);
  fd_ = -1;
  slot_ = -1;
  path_.clear();
}

// Passing false still drops the lines of devices opened with dropAtClose, since PutBack checks the
// slot too. Slots stay in use and descriptors stay open.
void RestoreSerialDevices() {
  for (RestoreSlot& slot : gSlots) {
    if (slot.used) PutBack(slot, false);
  }
}

}  // namespace plat
