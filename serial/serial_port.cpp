#include "serial/serial_port.h"

namespace serial {
namespace {

constexpr const char* kUartNames[] = {"No UART", "8250B", "8250A/16450", "16550", "16550A",
                                      "UART not reported"};

// Kernel PORT_ numbers: 1 8250, 2 16450, 3 16550, 4 16550A; the later
// ones (16650, 16750, 16C950, ...) all have a working FIFO like the 16550A.
constexpr int kKernel8250 = 1;
constexpr int kKernel16550A = 4;

}  // namespace

const char* UartClassName(int uartClass) {
  if (uartClass < 0 || uartClass > kUartNotReported) return kUartNames[kUartNone];
  return kUartNames[uartClass];
}

int UartClassOfKernelType(std::optional<int> kernelType) {
  if (!kernelType) return kUartNotReported;
  if (*kernelType < kKernel8250) return kUartNotReported;
  if (*kernelType >= kKernel16550A) return 4;
  return *kernelType;
}

}  // namespace serial
