// A serial line device (a PC's COM port on Linux): opened exclusively and
// raw, with the termios settings and modem lines it found put back when it
// is closed, at program end and on a fatal signal. The only code that
// touches a tty line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace plat {

// Why a device could not be opened; each gets a message the user can act on.
enum class SerialOpenError {
  kNone,
  kMissing,       // no such device file
  kBusy,          // another program holds it
  kNoPermission,  // the user may not open it
  kNoUart,        // the device file exists but no UART answers behind it
  kNotSerial,     // the name is no terminal line (a plain file, a folder)
  kTooMany,       // every slot of the open-device table is taken
  kOther,         // anything else: see errnoValue
};

struct SerialOpenResult {
  SerialOpenError error = SerialOpenError::kNone;
  int errnoValue = 0;
  bool Ok() const { return error == SerialOpenError::kNone; }
};

// The reason in words, for "Cannot open COM1: ..." ("/dev/ttyS0 does not
// exist", "/dev/ttyS0 is in use by another program", ...).
std::string SerialOpenReason(const SerialOpenResult& result, const std::string& path);

// The error an open of path would report for errno value e.
SerialOpenError SerialErrorFromErrno(int e);

struct SerialLine {
  int baud = 9600;
  char parity = 'N';  // 'N', 'O' or 'E'
  int dataBits = 8;   // 5..8
  int stopBits = 1;   // 1 or 2
};

// Baud rates the termios interface can set.
bool SerialBaudSupported(int baud);

// Line error counts as the kernel's UART driver keeps them.
struct SerialErrorCounts {
  uint32_t overrun = 0;
  uint32_t parity = 0;
  uint32_t framing = 0;
  uint32_t breaks = 0;
};

// The modem control lines, in the bits of the PC's modem control register.
inline constexpr int kModemDtr = 0x01;
inline constexpr int kModemRts = 0x02;

class SerialDevice {
 public:
  // How many devices may be open at once in the process.
  static constexpr int kMaxOpen = 32;

  SerialDevice() = default;
  ~SerialDevice();  // closes as Close(false)
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  // Opens path without waiting for carrier, not inherited by child
  // programs, and takes it exclusively (no other program may open it while
  // it is ours). Saves the termios settings and modem lines as found.
  // dropAtClose: at close, after putting back what was found, drop DTR and
  // RTS (also when the program ends or is killed by a signal).
  SerialOpenResult Open(const std::string& path, bool dropAtClose);
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }

  // Raw line (no echo, no line editing, no character translation, no flow
  // control, modem lines ignored for carrier) at the given settings; false
  // with errno when the rate cannot be set or the device refuses.
  bool SetLine(const SerialLine& line);
  // The settings the device now holds.
  std::optional<SerialLine> CurrentLine() const;
  // Raises DTR and RTS; false where the device has no modem lines (a
  // pseudo-terminal).
  bool RaiseModemLines();
  // The modem status (TIOCM bits), or nothing where the device has none.
  std::optional<int> ModemBits() const;

  // Up to max bytes that have arrived: the count, 0 when none waits, -1 on
  // a device error (errno set; a pseudo-terminal whose other end closed
  // gives EIO).
  long Read(uint8_t* buffer, std::size_t max);
  // Writes what the device takes now: the count, 0 when its buffer is
  // full, -1 on a device error.
  long Write(const uint8_t* bytes, std::size_t count);
  // Waits up to timeoutMs until the device takes more output.
  bool WaitWritable(int timeoutMs);
  // Bytes written that the device has not yet sent.
  int OutputPending() const;
  // Drops everything received that has not been read.
  void DiscardInput();

  // The kernel's line error counters; nothing where it keeps none.
  std::optional<SerialErrorCounts> ErrorCounts() const;
  // The UART type the kernel reports (its PORT_ numbers: 1 8250, 2 16450,
  // 3 16550, 4 16550A, higher for later FIFO parts); nothing where it
  // reports none (a pseudo-terminal, many USB adapters).
  std::optional<int> KernelUartType() const;

  // Puts back the termios settings and modem lines found at open (after
  // waiting a bounded time for pending output), then drops DTR and RTS when
  // dropModemLines or when Open was told so, releases the exclusive hold
  // and closes.
  void Close(bool dropModemLines = false);

 private:
  int fd_ = -1;
  int slot_ = -1;
  std::string path_;
};

// Puts back every serial device still open, as at a close but without
// waiting. Safe in a signal handler; run at exit and on fatal signals.
void RestoreSerialDevices();

}  // namespace plat
