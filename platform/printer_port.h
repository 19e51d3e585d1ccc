// The PC printer port as the pod link and the programming socket drive it:
// three registers, bit-banged. Every back end (a ppdev device, the built-in
// software pod, the built-in software part in the programming socket, an
// unconnected port) sits behind this one interface, so the protocol code
// runs unchanged on each.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // The data register (base + 0): the eight data lines.
  virtual void WriteData(std::uint8_t value) = 0;
  // The control register (base + 2) as a PC program writes it: bit 0
  // STROBE, bit 1 AUTO FEED, bit 2 INIT, bit 3 SELECT IN, with the PC's
  // inversions of STROBE, AUTO FEED and SELECT IN applied by the back end
  // so that the wires see what they would on a PC.
  virtual void WriteControl(std::uint8_t value) = 0;
  // The status register (base + 1) as a PC program reads it: bit 3 ERROR,
  // bit 4 SELECT, bit 5 PAPER END, bit 6 ACK, bit 7 BUSY (inverted by the
  // PC, as the register shows it).
  virtual std::uint8_t ReadStatus() = 0;
  // A clock train: `pairs` times `first` then `second` into the control
  // register. A back end that only records or ignores the writes may take
  // the train whole.
  virtual void PulseControl(std::uint8_t first, std::uint8_t second, int pairs) {
    for (int i = 0; i < pairs; ++i) {
      WriteControl(first);
      WriteControl(second);
    }
  }
};

// What a printer-port setting (ZEV05K_LPT1..ZEV05K_LPT3) names.
enum class PrinterPortKind {
  kNone,         // the port does not exist
  kUnconnected,  // the port exists, nothing is plugged in
  kPpdev,        // a parallel port device, /dev/parportN
  kSimPod,       // the built-in software pod
  kSimSocket,    // the built-in software 68HC705K1 in the programming socket
};

struct PrinterPortSetting {
  PrinterPortKind kind = PrinterPortKind::kNone;
  // The device path for kPpdev; the text after "sim-pod:" or "sim-socket:"
  // for the software back ends ("" when none was given).
  std::string argument;
};

}  // namespace plat
