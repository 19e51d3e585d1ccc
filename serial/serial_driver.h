// The serial port driver: OpenPort, the receive and transmit rings, and
// ClosePort, over a Linux tty device. One port at a time, as the terminal
// uses it. Bytes the receive ring has no room for wait in the kernel's
// buffer (nothing the board sends is lost while the editor has the
// keyboard), and a byte for a full transmit ring waits for room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/serial_device.h"
#include "serial/serial_port.h"

namespace serial {

// The device standing for COM1 or COM2: TARN05K_COM1 / TARN05K_COM2, else
// /dev/ttyS0 / /dev/ttyS1; "" for any other port number.
std::string PortDevicePath(int portNumber);

// The line status bits for the errors the kernel counted since before.
uint8_t NewLineErrors(const plat::SerialErrorCounts& before, const plat::SerialErrorCounts& now);
// GetChar's result from the gathered line status (overrun, else parity,
// else framing, else lost bytes), clearing what it reports; a break stays.
int TakeReceiveResult(uint8_t& lineStatus, uint32_t& overflowCount);

// A ring of size bytes, empty; false when there is no memory for it.
bool AllocateRing(Ring& ring, int size);

// Where received bytes come from, as the device's Read: up to max bytes
// into buffer; the count, 0 when none waits, -1 on a device error (errno).
using ByteSource = std::function<long(uint8_t* buffer, std::size_t max)>;
// Moves what source has into the ring's free space (in two runs where it
// wraps) until the ring is full or less came than asked for. An error is
// kept in deviceError (errno); with one kept nothing more is read.
void FillRing(Ring& ring, const ByteSource& source, int& deviceError);
// Takes the oldest byte of a ring that holds one.
uint8_t TakeFromRing(Ring& ring);

struct PortRequest {
  int portNumber = 1;
  int baud = 9600;
  char parity = 'N';  // 'N', 'O', anything else even
  int dataBits = 8;
  int stopBits = 1;
  int inSize = kTerminalRingSize;
  int outSize = kTerminalRingSize;
  uint16_t options = kTerminalOptions;
  // The device to open; "" takes PortDevicePath(portNumber).
  std::string devicePath;
};

class SerialDriver {
 public:
  // How long a byte for a full transmit ring waits for the line to take
  // some before it is given up (the other end of a pseudo-terminal that
  // reads nothing; a real UART always drains).
  static constexpr int kTransmitWaitMs = 3000;

  SerialDriver() = default;
  ~SerialDriver();
  SerialDriver(const SerialDriver&) = delete;
  SerialDriver& operator=(const SerialDriver&) = delete;

  // Opens the port as the terminal does: rings of 100 bytes, options $0077.
  bool OpenPort(int portNumber, int baud, char parity, int dataBits, int stopBits);
  bool OpenPort(const PortRequest& request);
  // Why the last OpenPort failed at the device ("" when it did not).
  const std::string& OpenFailure() const { return openFailure_; }
  const plat::SerialOpenResult& OpenResult() const { return openResult_; }

  bool CharReady();
  uint8_t GetChar();
  bool TransmitReady();
  void PutChar(uint8_t byte);
  void FlushInput();
  void ClosePort();

  // While on, PutChar sends only when the ring is full, so bytes put with
  // no pause between them go out a ringful at a time; turning it off sends
  // what was gathered.
  void GatherOutput(bool on);

  // Moves bytes between the device and the rings: what the UART interrupt
  // did. The calls above do it too; the workbench calls it between keys.
  void Service();

  // The open port, nullptr when closed.
  SerialPort* Port() { return port_.get(); }
  const SerialPort* Port() const { return port_.get(); }
  int PortResult() const { return portResult_; }

 private:
  void SetResult(int code);
  void Receive();
  void Transmit();
  void NoteLineErrors();
  void WaitForTransmitRoom();

  std::unique_ptr<SerialPort> port_;
  int portResult_ = kResultOk;
  bool gathering_ = false;
  plat::SerialOpenResult openResult_;
  std::string openFailure_;
};

}  // namespace serial
