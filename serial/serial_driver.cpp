/*
 * Moves bytes between a Linux tty device and two fixed-size rings, turning open failures and line
 * errors into numeric results. OpenPort builds a complete SerialPort before handing it to port_,
 * and a null port_ means closed. There is no interrupt or thread here: data moves when a caller
 * runs Service or a method that needs bytes or room. Receiving goes from the device through
 * FillRing to GetChar, sending from PutChar through the out ring to Transmit. Receive, Transmit,
 * NoteLineErrors and WaitForTransmitRoom use port_ unchecked, so their callers test it first.
 */
#include "serial/serial_driver.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>

#include "platform/clock.h"

namespace serial {
namespace {

constexpr int kMinRing = 10;
constexpr int kMaxRing = 65521;
constexpr int kMinBaud = 110;
constexpr int kMaxBaud = 115200;

struct PortDevice {
  const char* setting;
  const char* fallback;
};

constexpr PortDevice kPortDevices[] = {
    {"TARN05K_COM1", "/dev/ttyS0"},
    {"TARN05K_COM2", "/dev/ttyS1"},
};

// The longest run of the ring that can be filled (or emptied) in one piece.
int FreeRun(const Ring& ring) {
  // With size 100, tail 90 and count 30 there are 70 free places but 10 before the end, so the run
  // is 10; the rest needs a second run from index 0.
  return std::min(ring.size - ring.count, ring.size - ring.tail);
}
int UsedRun(const Ring& ring) { return std::min(ring.count, ring.size - ring.head); }

// The finer reason is lost in this code, so OpenPort keeps openResult_ and openFailure_ beside it.
int OpenFailureResult(const plat::SerialOpenResult& result) {
  return result.error == plat::SerialOpenError::kTooMany ? kResultNoSlot : kResultNoUart;
}

}  // namespace

bool AllocateRing(Ring& ring, int size) {
  // The nothrow form gives null instead of an exception, which OpenPort reports as
  // kResultNoMemory.
  ring.buffer.reset(new (std::nothrow) uint8_t[static_cast<std::size_t>(size)]);
  ring.size = size;
  ring.head = ring.tail = ring.count = 0;
  return ring.buffer != nullptr;
}

void FillRing(Ring& ring, const ByteSource& source, int& deviceError) {
  while (deviceError == 0 && ring.count < ring.size) {
    const int run = FreeRun(ring);
    const long n = source(ring.buffer.get() + ring.tail, static_cast<std::size_t>(run));
    // errno is saved straight after the read, before another call can change it.
    if (n < 0) deviceError = errno;
    if (n <= 0) return;
    ring.tail = (ring.tail + static_cast<int>(n)) % ring.size;
    ring.count += static_cast<int>(n);
    // A short read means nothing more is waiting now, so the source is not asked again.
    if (n < run) return;
  }
}

// The ring must hold a byte: count is not checked here, and an empty ring would drive it to -1.
// GetChar checks first.
uint8_t TakeFromRing(Ring& ring) {
  const uint8_t byte = ring.buffer[static_cast<std::size_t>(ring.head)];
  ring.head = (ring.head + 1) % ring.size;
  --ring.count;
  return byte;
}

// Counts are compared for difference, not size, so a counter that wraps round still shows. Several
// new errors of one kind set a single bit.
uint8_t NewLineErrors(const plat::SerialErrorCounts& before, const plat::SerialErrorCounts& now) {
  uint8_t status = 0;
  if (now.overrun != before.overrun) status |= kLineOverrun;
  if (now.parity != before.parity) status |= kLineParity;
  if (now.framing != before.framing) status |= kLineFraming;
  if (now.breaks != before.breaks) status |= kLineBreak;
  return status;
}

int TakeReceiveResult(uint8_t& lineStatus, uint32_t& overflowCount) {
  int result = kResultOk;
  if ((lineStatus & kLineOverrun) != 0) {
    result = kResultOverrun;
  } else if ((lineStatus & kLineParity) != 0) {
    result = kResultParity;
  } else if ((lineStatus & kLineFraming) != 0) {
    result = kResultFraming;
  } else if (overflowCount != 0) {
    result = kResultOverflow;
    overflowCount = 0;
  }
  // All three error bits go, not just the one reported: 0x1C (parity, framing, break) returns
  // kResultParity and leaves 0x10. A pending overflowCount is kept until a call finds no line
  // error.
  lineStatus &= static_cast<uint8_t>(~(kLineOverrun | kLineParity | kLineFraming));
  return result;
}

std::string PortDevicePath(int portNumber) {
  if (portNumber < 1 || portNumber > static_cast<int>(std::size(kPortDevices))) return "";
  const PortDevice& device = kPortDevices[portNumber - 1];
  const char* setting = std::getenv(device.setting);
  // A variable set to an empty string counts as unset.
  return setting != nullptr && *setting != '\0' ? setting : device.fallback;
}

SerialDriver::~SerialDriver() { ClosePort(); }

void SerialDriver::SetResult(int code) {
  portResult_ = code;
  if (code != kResultOk && port_ && port_->errorProc) port_->errorProc(code + kErrorProcOffset);
}

bool SerialDriver::OpenPort(int portNumber, int baud, char parity, int dataBits, int stopBits) {
  PortRequest request;
  request.portNumber = portNumber;
  request.baud = baud;
  request.parity = parity;
  request.dataBits = dataBits;
  request.stopBits = stopBits;
  return OpenPort(request);
}

// The old port is closed first and the new one stays local until every step has worked, so a
// failed open leaves port_ null and frees the rings. openFailure_ stays empty for a bad size,
// missing memory or a bad rate; CommTerminal::OpenLine words its message by that.
bool SerialDriver::OpenPort(const PortRequest& request) {
  ClosePort();
  portResult_ = kResultOk;
  openResult_ = {};
  openFailure_.clear();
  if (request.inSize < kMinRing || request.inSize > kMaxRing || request.outSize < kMinRing ||
      request.outSize > kMaxRing) {
    portResult_ = kResultBadSize;
    return false;
  }
  auto port = std::unique_ptr<SerialPort>(new (std::nothrow) SerialPort);
  if (!port || !AllocateRing(port->in, request.inSize) ||
      !AllocateRing(port->out, request.outSize)) {
    portResult_ = kResultNoMemory;
    return false;
  }
  port->portNumber = request.portNumber;
  port->devicePath =
      request.devicePath.empty() ? PortDevicePath(request.portNumber) : request.devicePath;
  port->options = request.options;
  port->baud = request.baud;
  port->parity = request.parity == 'N' || request.parity == 'O' ? request.parity : 'E';
  port->dataBits = request.dataBits;
  port->stopBits = request.stopBits;
  // The rate is checked before the device is touched, so a bad rate leaves
  // the line as it was.
  if (request.baud < kMinBaud || request.baud > kMaxBaud ||
      !plat::SerialBaudSupported(request.baud)) {
    portResult_ = kResultBadBaud;
    return false;
  }
  if (port->devicePath.empty()) {
    openResult_ = {plat::SerialOpenError::kMissing, ENOENT};
    openFailure_ = "COM" + std::to_string(request.portNumber) + " does not exist";
    portResult_ = kResultNoUart;
    return false;
  }
  openResult_ = port->device.Open(port->devicePath, (request.options & kOptionDropAtClose) != 0);
  if (!openResult_.Ok()) {
    openFailure_ = plat::SerialOpenReason(openResult_, port->devicePath);
    portResult_ = OpenFailureResult(openResult_);
    return false;
  }
  plat::SerialLine line{port->baud, port->parity, port->dataBits, port->stopBits};
  if (!port->device.SetLine(line)) {
    openResult_ = {plat::SerialOpenError::kOther, errno};
    openFailure_ = plat::SerialOpenReason(openResult_, port->devicePath);
    portResult_ = errno == EINVAL ? kResultBadBaud : kResultNoUart;
    port->device.Close(false);
    return false;
  }
  port->uartClass = UartClassOfKernelType(port->device.KernelUartType());
  port->errorCounts = port->device.ErrorCounts();
  // With kTerminalOptions the raise bit 0x0040 is set, so the shadow ends as 0x08 | 0x01 | 0x02 =
  // 0x0B.
  port->mcrShadow = kMcrOut2;
  if ((request.options & kOptionRaiseAtOpen) != 0) {
    port->device.RaiseModemLines();
    port->mcrShadow |= kMcrDtr | kMcrRts;
  }
  port->modemStatus = port->device.ModemBits().value_or(0);
  port_ = std::move(port);
  return true;
}

void SerialDriver::Receive() {
  SerialPort& port = *port_;
  FillRing(
      port.in, [&port](uint8_t* buffer, std::size_t max) { return port.device.Read(buffer, max); },
      port.deviceError);
}

// Writes until the ring is empty or the device takes nothing. A wrapped ring needs two writes:
// head 90 and count 30 in 100 places go out as 10 bytes, then 20.
void SerialDriver::Transmit() {
  SerialPort& port = *port_;
  while (port.out.count > 0) {
    if (port.deviceError != 0) {
      // Nothing can be sent any more; keep the callers from waiting for it.
      port.out.head = port.out.tail;
      port.out.count = 0;
      break;
    }
    int run = UsedRun(port.out);
    long n = port.device.Write(port.out.buffer.get() + port.out.head, static_cast<std::size_t>(run));
    if (n < 0) port.deviceError = errno;
    if (n <= 0) break;
    port.out.head = (port.out.head + static_cast<int>(n)) % port.out.size;
    port.out.count -= static_cast<int>(n);
  }
  port.transmitting = port.out.count > 0;
}

void SerialDriver::Service() {
  if (!port_) return;
  Transmit();
  Receive();
}

void SerialDriver::NoteLineErrors() {
  SerialPort& port = *port_;
  if (!port.errorCounts) return;
  auto now = port.device.ErrorCounts();
  if (!now) {
    // Once the counts cannot be read, they are not asked for again until the port is reopened.
    port.errorCounts.reset();
    return;
  }
  port.lineStatus |= NewLineErrors(*port.errorCounts, *now);
  port.errorCounts = now;
}

// The device is polled only when the ring is empty, so buffered bytes are handed out first.
bool SerialDriver::CharReady() {
  if (!port_) return false;
  if (port_->in.count == 0) Service();
  return port_->in.count > 0;
}

// 0xFF is also a valid data byte, so a caller must ask CharReady first or look at PortResult.
uint8_t SerialDriver::GetChar() {
  if (!port_) return 0xFF;
  SerialPort& port = *port_;
  if (port.in.count == 0) Service();
  if (port.in.count == 0) {
    SetResult(kResultEmpty);
    return 0xFF;
  }
  const uint8_t byte = TakeFromRing(port.in);
  // The kernel counts errors for the line, not per byte, so the result may come with a different
  // byte than the damaged one.
  NoteLineErrors();
  SetResult(TakeReceiveResult(port.lineStatus, port.overflowCount));
  return byte;
}

bool SerialDriver::TransmitReady() {
  if (!port_) return false;
  if (port_->out.count == port_->out.size) Transmit();
  return port_->out.count < port_->out.size;
}

// Returns on room, a device error or kTransmitWaitMs without progress, so PutChar must check the
// ring again afterwards.
void SerialDriver::WaitForTransmitRoom() {
  SerialPort& port = *port_;
  plat::SystemClock clock;
  int64_t lastProgress = clock.NowMs();
  while (port.out.count == port.out.size && port.deviceError == 0) {
    int before = port.out.count;
    port.device.WaitWritable(50);
    Transmit();
    if (port.out.count < before) lastProgress = clock.NowMs();
    if (clock.NowMs() - lastProgress >= kTransmitWaitMs) return;
  }
}

void SerialDriver::PutChar(uint8_t byte) {
  if (!port_) return;
  SerialPort& port = *port_;
  if (port.out.count == port.out.size) Transmit();
  if (port.out.count == port.out.size) WaitForTransmitRoom();
  if (port.out.count == port.out.size) {
    SetResult(kResultOverflow);
    return;
  }
  port.out.buffer[static_cast<std::size_t>(port.out.tail)] = byte;
  port.out.tail = (port.out.tail + 1) % port.out.size;
  ++port.out.count;
  // While gathering, a 100-byte ring holds the first 99 bytes and the 100th sends them.
  if (!gathering_ || port.out.count == port.out.size) Transmit();
  SetResult(kResultOk);
}

void SerialDriver::GatherOutput(bool on) {
  // The flag belongs to the driver, not the port, so it outlasts ClosePort.
  gathering_ = on;
  if (!on && port_) Transmit();
}

void SerialDriver::FlushInput() {
  if (!port_) return;
  port_->in.head = port_->in.tail;
  port_->in.count = 0;
  // The kernel's buffer stands behind the ring: what waits there goes too.
  port_->device.DiscardInput();
}

void SerialDriver::ClosePort() {
  if (!port_) return;
  SerialPort& port = *port_;
  // What the ring still holds goes out before the line is put back.
  plat::SystemClock clock;
  // The deadline covers the whole drain and is not extended by progress; bytes left after it are
  // dropped with the ring.
  int64_t until = clock.NowMs() + kTransmitWaitMs;
  Transmit();
  while (port.out.count > 0 && port.deviceError == 0 && clock.NowMs() < until) {
    port.device.WaitWritable(50);
    Transmit();
  }
  port.device.Close((port.options & kOptionDropAtClose) != 0);
  port_.reset();
}

}  // namespace serial
