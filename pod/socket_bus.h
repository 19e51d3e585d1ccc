// The programming socket's protocol on the printer port: a 68HC705K1 in its
// test mode is clocked through the control register, fed one instruction
// byte per bus cycle on the data register and answers on the status
// register (handshake bit 5, answer bit 6). On top of the bus cycle: the
// synchronisation, the instruction sequences, and the reads and programming
// steps of the EPROM, the personality EPROM and the MOR.
#pragma once

#include <cstdint>

#include "platform/clock.h"
#include "platform/printer_port.h"
#include "pod/programmer_console.h"

namespace zev {

// The programming pulse of an EPROM byte and of a personality bit.
inline constexpr int kProgramPulseMs = 6;

class SocketBus {
 public:
  SocketBus(plat::PrinterPort& port, plat::Clock& clock) : port_(port), clock_(clock) {}

  // Power-up: the part held in reset, clock low, data lines idle.
  void HoldInReset();

  // One bus cycle feeding `byte`, with `extraInstruction` more clock pairs
  // while the byte stands and `extraOutput` after the data lines went idle.
  void BusCycle(std::uint8_t byte, int extraInstruction = 0, int extraOutput = 0);

  // Brings the part into its test mode at $0100. On failure prints the
  // three lines and a blank line to `out` and returns false.
  bool PartSync(ProgrammerConsole& out);

  // The instruction sequences.
  void LdaImmediate(std::uint8_t value);
  void LdxImmediate(std::uint8_t value);
  void StaDirect(std::uint8_t address);
  void StxDirect(std::uint8_t address);
  void ClrDirect(std::uint8_t address);
  void Bcc(std::uint8_t offset);
  void Bra(std::uint8_t offset);
  void JmpExtended(std::uint16_t address);
  void StaExtended(std::uint16_t address);
  void LdaExtended(std::uint16_t address);
  void BsetDirect(int bit, std::uint8_t address);  // bit 0, 1 or 2
  void Asra();
  void Lsla();
  void ProgramMode();
  void ReadMode();

  // Reads after a read mode (or, for the MOR, after a synchronisation).
  std::uint8_t ReadByte(std::uint16_t address);
  std::uint8_t ReadMor();
  // Synchronises on its own; 0, with `answered` false, when the part does
  // not answer.
  bool ReadPersonalityBit(int bit, ProgrammerConsole& out, bool& answered);

  // Programming, after a program mode (the MOR after a synchronisation).
  void ProgramByte(std::uint16_t address, std::uint8_t value);
  void ProgramPersonalityBit(int bit);
  void ProgramMor(std::uint8_t value, ProgrammerConsole& out);

 private:
  void Clocks(int pairs);
  bool AnswerBit();  // status bit 6
  bool ShiftedBit();  // after a shift: BCC, then the answer bit
  // A's eight bits, least significant first: ASRA, then the shifted bit.
  std::uint8_t ShiftInByte();

  plat::PrinterPort& port_;
  plat::Clock& clock_;
};

}  // namespace zev
