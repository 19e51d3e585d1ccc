// One open serial port: the record the terminal holds while the port is
// open, with its two rings and the line state the interrupt routine of a
// PC kept. On Linux the kernel's tty driver is the UART; the rings are
// filled and drained by the driver's service step instead of an interrupt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/serial_device.h"

namespace serial {

// Option word bits.
inline constexpr uint16_t kOptionRestoreAtClose = 0x0010;  // put back what was found
inline constexpr uint16_t kOptionDropAtClose = 0x0020;     // then drop DTR and RTS
inline constexpr uint16_t kOptionRaiseAtOpen = 0x0040;     // raise DTR and RTS
// What the terminal always passes.
inline constexpr uint16_t kTerminalOptions = 0x0077;
inline constexpr int kTerminalRingSize = 100;

// Results (PortResult); the port's error procedure gets them plus 10000.
inline constexpr int kResultOk = 0;
inline constexpr int kResultNoMemory = 8;
inline constexpr int kResultNoSlot = 2900;
inline constexpr int kResultOverrun = 2901;
inline constexpr int kResultParity = 2902;
inline constexpr int kResultFraming = 2903;
inline constexpr int kResultOverflow = 2921;  // receive ring overflowed; transmit ring full
inline constexpr int kResultEmpty = 2922;     // read from an empty receive ring
inline constexpr int kResultBadSize = 8901;
inline constexpr int kResultBadBaud = 8903;
inline constexpr int kResultNoUart = 8906;
inline constexpr int kErrorProcOffset = 10000;

// Line status bits as the 8250's line status register holds them.
inline constexpr uint8_t kLineOverrun = 0x02;
inline constexpr uint8_t kLineParity = 0x04;
inline constexpr uint8_t kLineFraming = 0x08;
inline constexpr uint8_t kLineBreak = 0x10;

// Modem control register bits.
inline constexpr uint8_t kMcrDtr = 0x01;
inline constexpr uint8_t kMcrRts = 0x02;
inline constexpr uint8_t kMcrOut2 = 0x08;

// UART classes. The last is ours: a line whose kernel driver names no UART
// type (a pseudo-terminal, most USB adapters).
inline constexpr int kUartNone = 0;
inline constexpr int kUartNotReported = 5;
const char* UartClassName(int uartClass);
// The class of a kernel UART type (its PORT_ numbers).
int UartClassOfKernelType(std::optional<int> kernelType);

struct Ring {
  std::unique_ptr<uint8_t[]> buffer;
  int size = 0;
  int head = 0;   // next byte to take
  int tail = 0;   // next free place
  int count = 0;
};

struct SerialPort {
  int portNumber = 1;
  std::string devicePath;  // what stands for the port's I/O base
  uint16_t options = 0;
  Ring in;
  Ring out;
  uint8_t lineStatus = 0;
  uint32_t overflowCount = 0;
  int modemStatus = 0;    // TIOCM bits as last read
  uint8_t mcrShadow = 0;  // last modem control value set
  bool transmitting = false;
  int uartClass = kUartNone;
  int baud = 9600;
  char parity = 'N';
  int dataBits = 8;
  int stopBits = 1;
  // The device with its saved termios settings and modem lines.
  plat::SerialDevice device;
  // Kernel error counts at the last look, to see new line errors.
  std::optional<plat::SerialErrorCounts> errorCounts;
  // The device failed (unplugged adapter, the other end of a
  // pseudo-terminal closed): errno, and no more I/O is tried.
  int deviceError = 0;
  // Gets every non-zero result plus 10000 when installed.
  std::function<void(int)> errorProc;
};

}  // namespace serial
