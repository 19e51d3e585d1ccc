/*
 * Drives the part by feeding it instructions: each byte the part fetches is put on the port's data
 * lines while the control lines clock it. PartSync resets the part and starts it at $0100, and
 * everything else relies on that having succeeded. The part has no direct way to hand a byte back
 * here, so a read moves one bit at a time into the carry, branches on it and looks at a status
 * line. Sequences end by bringing the program counter back to a fixed address, so they can be
 * repeated without a new reset.
 */
#include "pod/socket_bus.h"

namespace zev {
namespace {

// Control register values (bits 4-7 always set): bit 0 holds the part in
// reset, bit 2 is its clock, bits 1 and 3 select the synchronisation.
constexpr std::uint8_t kSyncResetClockLow = 0xFB;
constexpr std::uint8_t kSyncResetClockHigh = 0xFF;
// 1111 1010 in binary: bit 0 is clear, so reset is released, while bits 1 and 3 still select the
// synchronisation. The instruction clocks below clear those two as well.
constexpr std::uint8_t kResetHighToc = 0xFA;
constexpr std::uint8_t kResetHighTic = 0xFE;
constexpr std::uint8_t kInstructionClockHigh = 0xF4;
constexpr std::uint8_t kInstructionClockLow = 0xF0;

constexpr std::uint8_t kIdleData = 0x00;
constexpr std::uint8_t kHandshake = 0x20;
constexpr std::uint8_t kAnswer = 0x40;

constexpr int kSyncWaitMs = 50;
constexpr int kSyncClocks = 18000;
constexpr int kHandshakeLimit = 1000;
constexpr int kMorPulseMs = 15;
constexpr int kMorSettleMs = 20;

// Registers of the part the sequences reach.
constexpr std::uint8_t kPebsr = 0x0E;
constexpr std::uint8_t kPecsr = 0x0F;
constexpr std::uint16_t kMor = 0x0017;
constexpr std::uint8_t kEpcr = 0x18;
constexpr std::uint8_t kTestControl = 0x1F;

constexpr std::uint8_t kProgramModeValue = 0x21;
constexpr std::uint8_t kReadModeValue = 0x30;
constexpr std::uint8_t kMorReadValue = 0x10;
constexpr std::uint8_t kPepgm = 0x20;

// Where the bit reads keep the part's program counter: the answer line
// follows it, so every bit starts from the same place.
constexpr std::uint16_t kBitLoop = 0x0107;
// PartSync starts at $0100 and a mode call feeds two instructions of two bytes each, which leaves
// the part at $0104. The three-byte load in ReadByte then ends at $0107, the start of the bit
// loop.
constexpr std::uint16_t kByteLoop = 0x0104;
constexpr std::uint8_t kAnswerBranch = 0xE6;
// An offset of -13. ProgramByte's instructions take 13 bytes from $0104 to $0111, so the branch
// leads back to $0104; adding or removing an instruction there changes this value.
constexpr std::uint8_t kProgramLoopBranch = 0xF3;

constexpr const char* kSyncFailure[] = {
    "Cannot communicate with the 68HC05K part. ",
    "Verify which DOS printer port (LPT) you are using. ",
    "Check all voltages, connections, and part placement. ",
};

std::uint8_t High(std::uint16_t v) { return static_cast<std::uint8_t>(v >> 8); }
std::uint8_t Low(std::uint16_t v) { return static_cast<std::uint8_t>(v & 0xFF); }

}  // namespace

void SocketBus::HoldInReset() {
  port_.WriteControl(kSyncResetClockLow);
  port_.WriteData(kIdleData);
}

void SocketBus::Clocks(int pairs) { port_.PulseControl(kInstructionClockHigh, kInstructionClockLow, pairs); }

// The byte has to be on the data lines during the second group of clocks and is taken off before
// the output clocks. StaDirect's address cycle, with 0 and 4 extra, makes 1 + 1 + 4 = 6 clock
// pairs.
void SocketBus::BusCycle(std::uint8_t byte, int extraInstruction, int extraOutput) {
  Clocks(1);  // address, osc 1 / osc 0
  port_.WriteData(byte);
  Clocks(1 + extraInstruction);  // datain, then the extra instruction clocks
  port_.WriteData(kIdleData);
  Clocks(extraOutput);
}

bool SocketBus::PartSync(ProgrammerConsole& out) {
  clock_.Delay(kSyncWaitMs);
  port_.WriteControl(kSyncResetClockLow);
  port_.WriteData(kIdleData);
  port_.WriteData(kIdleData);
  port_.PulseControl(kSyncResetClockHigh, kSyncResetClockLow, kSyncClocks);
  int counter = kHandshakeLimit;
  port_.WriteControl(kSyncResetClockHigh);
  // Clocks the part until the handshake line goes low. A line that stays high ends the loop at
  // counter 0, which counts as no answer, so the line has to drop within 999 of these clocks.
  while ((port_.ReadStatus() & kHandshake) != 0 && counter > 0) {
    port_.WriteControl(kSyncResetClockLow);
    port_.WriteControl(kSyncResetClockHigh);
    --counter;
  }
  bool answered = counter > 0;
  if (answered) {
    port_.WriteControl(kSyncResetClockLow);
    port_.WriteControl(kResetHighToc);
    port_.WriteControl(kResetHighTic);
    // With reset released the line must be high again; one that is stuck low passes the loop above
    // but fails here.
    answered = (port_.ReadStatus() & kHandshake) != 0;
  }
  if (!answered) {
    for (const char* line : kSyncFailure) out.WriteLine(line);
    out.WriteLine("");
    out.Failed();
    return false;
  }
  for (int i = 0; i < 3; ++i) {
    port_.WriteControl(kResetHighToc);
    port_.WriteControl(kResetHighTic);
  }
  port_.WriteControl(kResetHighToc);
  BusCycle(0x01);  // the reset vector: $0100
  BusCycle(0x00, 1);
  port_.WriteData(0xA6);  // the null instruction's clock
  port_.WriteControl(kResetHighTic);
  port_.WriteControl(kResetHighToc);
  port_.WriteData(kIdleData);
  return true;
}

void SocketBus::LdaImmediate(std::uint8_t value) { BusCycle(0xA6); BusCycle(value); }
void SocketBus::LdxImmediate(std::uint8_t value) { BusCycle(0xAE); BusCycle(value); }
void SocketBus::StaDirect(std::uint8_t address) { BusCycle(0xB7); BusCycle(address, 0, 4); }
void SocketBus::StxDirect(std::uint8_t address) { BusCycle(0xBF); BusCycle(address, 0, 4); }
void SocketBus::ClrDirect(std::uint8_t address) { BusCycle(0x3F); BusCycle(address, 1, 5); }
// The offset is sent in two bus cycles, which makes the three cycles a branch takes.
void SocketBus::Bcc(std::uint8_t offset) { BusCycle(0x24); BusCycle(offset); BusCycle(offset); }
void SocketBus::Bra(std::uint8_t offset) { BusCycle(0x20); BusCycle(offset); BusCycle(offset); }

void SocketBus::JmpExtended(std::uint16_t address) {
  BusCycle(0xCC);
  BusCycle(High(address));
  BusCycle(Low(address));
}

void SocketBus::StaExtended(std::uint16_t address) {
  BusCycle(0xC7);
  BusCycle(High(address));
  BusCycle(Low(address), 0, 4);
}

void SocketBus::LdaExtended(std::uint16_t address) {
  BusCycle(0xC6);
  BusCycle(High(address));
  BusCycle(Low(address), 0, 2);
}

void SocketBus::BsetDirect(int bit, std::uint8_t address) {
  // Bit n has the opcode $10 + 2n: bit 2 gives $14, bit 0 gives $10.
  BusCycle(static_cast<std::uint8_t>(0x10 + 2 * bit));
  BusCycle(address, 1, 5);
}

void SocketBus::Asra() { BusCycle(0x47, 0, 4); }
void SocketBus::Lsla() { BusCycle(0x48, 0, 4); }

void SocketBus::ProgramMode() {
  LdaImmediate(kProgramModeValue);
  StaDirect(kTestControl);
}

void SocketBus::ReadMode() {
  LdaImmediate(kReadModeValue);
  StaDirect(kTestControl);
}

bool SocketBus::AnswerBit() { return (port_.ReadStatus() & kAnswer) != 0; }

// Turns the part's carry into a level. From the bit loop the shift and the branch end at $010A;
// with the carry clear the offset of -26 leads to $00F0 instead, and the status line tells the two
// apart. The jump then restores $0107 for the next bit and leaves the accumulator as it is.
bool SocketBus::ShiftedBit() {
  Bcc(kAnswerBranch);
  const bool bit = AnswerBit();
  JmpExtended(kBitLoop);
  return bit;
}

// Each Asra moves the accumulator's lowest bit into the carry, so bits arrive lowest first and
// enter the result at the top. For $05 the result goes $80, $40, $A0, and five more shifts bring
// it to $05.
std::uint8_t SocketBus::ShiftInByte() {
  unsigned result = 0;
  for (int i = 0; i < 8; ++i) {
    Asra();
    result = (result >> 1) | (ShiftedBit() ? 0x80u : 0u);
  }
  return static_cast<std::uint8_t>(result);
}

std::uint8_t SocketBus::ReadByte(std::uint16_t address) {
  LdaExtended(address);
  const std::uint8_t result = ShiftInByte();
  JmpExtended(kByteLoop);
  return result;
}

std::uint8_t SocketBus::ReadMor() {
  LdaExtended(kMor);
  // The mode is set through X because the accumulator already holds the MOR byte to be shifted
  // out.
  LdxImmediate(kMorReadValue);
  StxDirect(kTestControl);
  const std::uint8_t result = ShiftInByte();
  JmpExtended(kByteLoop);
  return result;
}

bool SocketBus::ReadPersonalityBit(int bit, ProgrammerConsole& out, bool& answered) {
  answered = PartSync(out);
  // This false means no bit was read; the caller has to look at `answered` before using the
  // result.
  if (!answered) return false;
  LdaImmediate(static_cast<std::uint8_t>(bit));
  StaDirect(kPebsr);
  LdaExtended(kPecsr);
  // Moves bit 7 of the register into the carry. The load and store in ReadMode leave the carry
  // alone, so it is still there for the branch.
  Lsla();
  ReadMode();
  Bcc(kAnswerBranch);
  const bool result = AnswerBit();
  JmpExtended(kByteLoop);
  return result;
}

void SocketBus::ProgramByte(std::uint16_t address, std::uint8_t value) {
  // The latch bit has to be set before the store, so that address and data are held when EPGM
  // applies the pulse. Clearing the register ends the pulse and the latching together.
  BsetDirect(2, kEpcr);  // ELAT
  LdaImmediate(value);
  StaExtended(address);
  BsetDirect(0, kEpcr);  // EPGM
  clock_.Delay(kProgramPulseMs);
  ClrDirect(kEpcr);
  Bra(kProgramLoopBranch);
}

void SocketBus::ProgramPersonalityBit(int bit) {
  LdaImmediate(static_cast<std::uint8_t>(bit));
  StaDirect(kPebsr);
  LdaImmediate(kPepgm);
  StaDirect(kPecsr);
  clock_.Delay(kProgramPulseMs);
  // Ends the programming pulse before the jump takes the part back to where the next bit's
  // sequence starts.
  ClrDirect(kPecsr);
  JmpExtended(kByteLoop);
}

void SocketBus::ProgramMor(std::uint8_t value, ProgrammerConsole& out) {
  LdaImmediate(value);
  StaExtended(kMor);
  BsetDirect(1, kEpcr);  // MPGM
  clock_.Delay(kMorPulseMs);
  ClrDirect(kEpcr);
  clock_.Delay(kMorSettleMs);
  // Resets the part after the burn, so no jump back is needed; a failure here is shown on the
  // console but not returned.
  PartSync(out);
}

}  // namespace zev
