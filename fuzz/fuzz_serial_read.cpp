// The serial port's read from the device into the receive ring and the
// takes from it, with the device's bytes from memory. Input: a ring size
// byte, then operations: 0 bytes arrive (the count in the upper bits, the
// bytes follow), 1 the driver services the port, 2 the program takes bytes,
// 3 the device fails at its next read. Every byte taken must be the oldest
// that arrived and was not taken, nothing may be read after a failure, and
// the ring's head, tail and count must agree.
#include <cerrno>
#include <cstdint>
#include <deque>

#include "fuzz/fuzz_support.h"
#include "serial/serial_driver.h"

namespace {

// The kernel's side of the line: what arrived and was not yet read.
struct Device {
  std::deque<uint8_t> waiting;
  bool failNext = false;
  bool failed = false;

  long Read(uint8_t* buffer, std::size_t max) {
    fuzz::Check(!failed, "the driver reads a device that failed");
    fuzz::Check(max > 0, "the driver reads nothing");
    if (failNext) {
      failed = true;
      errno = EIO;
      return -1;
    }
    std::size_t n = 0;
    for (; n < max && !waiting.empty(); ++n) {
      buffer[n] = waiting.front();
      waiting.pop_front();
    }
    return static_cast<long>(n);
  }
};

void CheckRing(const serial::Ring& ring, std::size_t expected) {
  fuzz::Check(ring.count >= 0 && ring.count <= ring.size, "the ring holds more than its size");
  fuzz::Check(static_cast<std::size_t>(ring.count) == expected, "the ring lost or made up a byte");
  fuzz::Check(ring.head >= 0 && ring.head < ring.size && ring.tail >= 0 && ring.tail < ring.size,
              "a ring index left the ring");
  fuzz::Check((ring.head + ring.count) % ring.size == ring.tail, "head, tail and count disagree");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return 0;
  serial::Ring ring;
  if (!serial::AllocateRing(ring, 10 + data[0] % 120)) return 0;
  Device device;
  int deviceError = 0;
  std::deque<uint8_t> unread;  // arrived, in order, not yet taken
  const serial::ByteSource source = [&](uint8_t* buffer, std::size_t max) { return device.Read(buffer, max); };
  for (std::size_t i = 1; i < size;) {
    const uint8_t op = data[i++];
    const int count = 1 + (op >> 2);
    switch (op & 3) {
      case 0:
        for (int n = 0; n < count && i < size; ++n, ++i) {
          device.waiting.push_back(data[i]);
          unread.push_back(data[i]);
        }
        break;
      case 1:
        serial::FillRing(ring, source, deviceError);
        fuzz::Check(device.failed == (deviceError == EIO), "a device error was lost or made up");
        fuzz::Check(device.failed || ring.count == ring.size || device.waiting.empty(),
                    "the ring has room and the device has bytes after a service");
        break;
      case 2:
        for (int n = 0; n < count && ring.count > 0; ++n) {
          fuzz::Check(!unread.empty() && serial::TakeFromRing(ring) == unread.front(),
                      "a byte came out of order");
          unread.pop_front();
        }
        break;
      case 3:
        device.failNext = true;
        break;
    }
    CheckRing(ring, unread.size() - device.waiting.size());
  }
  return 0;
}
