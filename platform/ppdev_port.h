// A parallel port through the kernel's ppdev driver (/dev/parportN), claimed
// exclusively for as long as the simulator holds it. The claim is released
// when the port is closed, at exit, on a signal that ends the program and on
// a crash (the kernel also drops it when the device is closed).
#pragma once

#include <cstdint>
#include <string>

#include "platform/printer_ports.h"

namespace plat {

// Opens and claims the device; on failure the error names the device and
// the reason ("... is not a parallel port device", "Permission denied").
PrinterPortOpening OpenPpdevPort(const std::string& device);

// The PC register's control bits as ppdev takes them. Only STROBE, AUTO
// FEED, INIT and SELECT IN reach the wires; bit 4 (interrupt enable) and
// bit 5 (data direction) are never passed on, so the data lines stay
// driven whatever a protocol writes there.
unsigned char PpdevControlBits(std::uint8_t pcControl);
// ppdev's status lines as the PC's status register shows them (BUSY read
// inverted, bits 0-2 as on a PC that leaves them high).
std::uint8_t PcStatusBits(unsigned char ppdevStatus);

}  // namespace plat
