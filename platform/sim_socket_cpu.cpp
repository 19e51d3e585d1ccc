/*
 * Runs a 68HC05 core one bus cycle at a time on bytes the caller supplies; it fetches nothing
 * through the program counter. After Reset, BusCycle spends five cycles on the reset sequence and
 * then takes the next byte as an opcode. StartInstruction looks it up and sets its bytes and
 * cycles, and Execute runs once, in the cycle that brings the last byte. Loads, stores and bit
 * operations go through the SocketMemory reference.
 */
#include "platform/sim_socket_cpu.h"

#include <array>

namespace plat {
namespace {

enum class Mode : std::uint8_t { kInherent, kImmediate, kDirect, kExtended, kRelative };

enum class Op : std::uint8_t {
  kLda, kLdx, kSta, kStx, kClr, kClra, kClrx, kBset, kBclr,
  kAsra, kLsla, kLsra, kRola, kRora, kInca, kDeca, kIncx, kDecx, kTax, kTxa,
  kBra, kBrn, kBhi, kBls, kBcc, kBcs, kBne, kBeq, kBpl, kBmi,
  kJmp, kNop, kSec, kClc,
};

struct OpcodeEntry {
  std::uint8_t opcode;
  Op op;
  Mode mode;
  std::uint8_t cycles;  // bus cycles of the whole instruction
};

// What the core runs: loads, stores, clears, bit set/clear, shifts,
// branches and jumps, with the 68HC05's cycle counts.
constexpr OpcodeEntry kOpcodes[] = {
    {0xA6, Op::kLda, Mode::kImmediate, 2}, {0xB6, Op::kLda, Mode::kDirect, 3},
    {0xC6, Op::kLda, Mode::kExtended, 4},  {0xAE, Op::kLdx, Mode::kImmediate, 2},
    {0xBE, Op::kLdx, Mode::kDirect, 3},    {0xCE, Op::kLdx, Mode::kExtended, 4},
    {0xB7, Op::kSta, Mode::kDirect, 4},    {0xC7, Op::kSta, Mode::kExtended, 5},
    {0xBF, Op::kStx, Mode::kDirect, 4},    {0xCF, Op::kStx, Mode::kExtended, 5},
    {0x3F, Op::kClr, Mode::kDirect, 5},    {0x4F, Op::kClra, Mode::kInherent, 3},
    {0x5F, Op::kClrx, Mode::kInherent, 3}, {0x47, Op::kAsra, Mode::kInherent, 3},
    {0x48, Op::kLsla, Mode::kInherent, 3}, {0x44, Op::kLsra, Mode::kInherent, 3},
    {0x49, Op::kRola, Mode::kInherent, 3}, {0x46, Op::kRora, Mode::kInherent, 3},
    {0x4C, Op::kInca, Mode::kInherent, 3}, {0x4A, Op::kDeca, Mode::kInherent, 3},
    {0x5C, Op::kIncx, Mode::kInherent, 3}, {0x5A, Op::kDecx, Mode::kInherent, 3},
    {0x97, Op::kTax, Mode::kInherent, 2},  {0x9F, Op::kTxa, Mode::kInherent, 2},
    {0x20, Op::kBra, Mode::kRelative, 3},  {0x21, Op::kBrn, Mode::kRelative, 3},
    {0x22, Op::kBhi, Mode::kRelative, 3},  {0x23, Op::kBls, Mode::kRelative, 3},
    {0x24, Op::kBcc, Mode::kRelative, 3},  {0x25, Op::kBcs, Mode::kRelative, 3},
    {0x26, Op::kBne, Mode::kRelative, 3},  {0x27, Op::kBeq, Mode::kRelative, 3},
    {0x2A, Op::kBpl, Mode::kRelative, 3},  {0x2B, Op::kBmi, Mode::kRelative, 3},
    {0xBC, Op::kJmp, Mode::kDirect, 2},    {0xCC, Op::kJmp, Mode::kExtended, 3},
    {0x9D, Op::kNop, Mode::kInherent, 2},  {0x99, Op::kSec, Mode::kInherent, 2},
    {0x98, Op::kClc, Mode::kInherent, 2},
};

// BSET n / BCLR n, direct: $10 + 2n / $11 + 2n.
constexpr OpcodeEntry BitEntry(std::uint8_t opcode) {
  return {opcode, (opcode & 1) ? Op::kBclr : Op::kBset, Mode::kDirect, 5};
}

// The length includes the opcode. BusCycle depends on each table entry having at least as many
// cycles as bytes: with fewer, the next opcode would be due before the operand was complete.
constexpr int LengthOf(Mode mode) {
  switch (mode) {
    case Mode::kInherent: return 1;
    case Mode::kExtended: return 3;
    default: return 2;
  }
}

constexpr std::uint8_t kNullOpcodeCycles = 2;

// Gives 0 or more for a known opcode and -1 for an unknown one, which leaves `entry` as it was.
// The bit opcodes all give 0, also the index of the first table entry, so the result alone doesn't
// identify an instruction.
int Lookup(std::uint8_t opcode, OpcodeEntry& entry) {
  if (opcode >= 0x10 && opcode <= 0x1F) {
    entry = BitEntry(opcode);
    return 0;
  }
  for (std::size_t i = 0; i < std::size(kOpcodes); ++i)
    if (kOpcodes[i].opcode == opcode) {
      entry = kOpcodes[i];
      return static_cast<int>(i);
    }
  return -1;
}

}  // namespace

// Drops an instruction that is half fed. The program counter keeps its old value until the vector
// arrives, and the count of unknown opcodes carries on across resets.
void SimSocketCpu::Reset() {
  stage_ = Stage::kResetIdle;
  resetCycles_ = 0;
  bytes_.clear();
  cyclesLeft_ = 0;
  length_ = 0;
  a_ = x_ = 0;
  n_ = z_ = c_ = false;
}

void SimSocketCpu::BusCycle(std::uint8_t bus) {
  switch (stage_) {
    case Stage::kResetIdle:
      if (++resetCycles_ == 2) stage_ = Stage::kVectorHigh;
      return;
    case Stage::kVectorHigh:
      pc_ = static_cast<std::uint16_t>(bus << 8);
      stage_ = Stage::kVectorLow;
      return;
    case Stage::kVectorLow:
      pc_ = static_cast<std::uint16_t>(pc_ | bus);
      stage_ = Stage::kNullCycle;
      return;
    case Stage::kNullCycle:
      stage_ = Stage::kRunning;
      return;
    case Stage::kRunning:
      break;
  }
  // A count of zero means the last instruction is over and this byte is an opcode. LDA immediate
  // takes two cycles: its opcode sets the count to 2 and leaves 1, then the operand is stored and
  // executed, leaving 0.
  if (cyclesLeft_ == 0) {
    StartInstruction(bus);
  } else if (static_cast<int>(bytes_.size()) < length_) {
    bytes_.push_back(bus);
    ++pc_;
  }
  // A one-byte instruction gets here in its opcode cycle. BSET has both bytes after the second of
  // its five cycles and acts then; in the other three the bus byte is ignored and the program
  // counter stands still.
  if (static_cast<int>(bytes_.size()) == length_ && length_ > 0) {
    Execute();
    length_ = 0;  // executed; the remaining cycles pass
  }
  --cyclesLeft_;
}

void SimSocketCpu::StartInstruction(std::uint8_t opcode) {
  OpcodeEntry entry{};
  entry_ = Lookup(opcode, entry);
  bytes_.assign(1, opcode);
  ++pc_;
  if (entry_ < 0) {
    ++unknownOpcodes_;
    // With a length of 0 no operand is gathered and Execute is not called, so the byte in the
    // second cycle passes without moving the program counter.
    length_ = 0;
    cyclesLeft_ = kNullOpcodeCycles;
    return;
  }
  length_ = LengthOf(entry.mode);
  cyclesLeft_ = entry.cycles;
}

void SimSocketCpu::Execute() {
  OpcodeEntry entry{};
  Lookup(bytes_[0], entry);
  const std::uint16_t address = entry.mode == Mode::kExtended
                                    ? static_cast<std::uint16_t>(bytes_[1] << 8 | bytes_[2])
                                    : (length_ > 1 ? bytes_[1] : 0);
  auto operand = [&]() -> std::uint8_t {
    return entry.mode == Mode::kImmediate ? bytes_[1] : memory_.Read(address);
  };
  // Leaves carry alone, so INCA or DECA can stand between a shift and the branch that tests its
  // carry.
  auto flags = [&](std::uint8_t value) {
    n_ = (value & 0x80) != 0;
    z_ = value == 0;
  };
  auto branch = [&](bool taken) {
    // The program counter is already past both bytes, so the offset counts from the next
    // instruction: from $0102, an offset byte of $FE leads to $0100.
    if (taken) pc_ = static_cast<std::uint16_t>(pc_ + static_cast<std::int8_t>(bytes_[1]));
  };
  const int bit = (bytes_[0] - 0x10) / 2;
  switch (entry.op) {
    case Op::kLda: a_ = operand(); flags(a_); break;
    case Op::kLdx: x_ = operand(); flags(x_); break;
    case Op::kSta: memory_.Write(address, a_); flags(a_); break;
    case Op::kStx: memory_.Write(address, x_); flags(x_); break;
    case Op::kClr: memory_.Write(address, 0); flags(0); c_ = false; break;
    case Op::kClra: a_ = 0; flags(0); c_ = false; break;
    case Op::kClrx: x_ = 0; flags(0); c_ = false; break;
    case Op::kBset: memory_.Write(address, static_cast<std::uint8_t>(memory_.Read(address) | (1 << bit))); break;
    case Op::kBclr: memory_.Write(address, static_cast<std::uint8_t>(memory_.Read(address) & ~(1 << bit))); break;
    case Op::kAsra: c_ = a_ & 1; a_ = static_cast<std::uint8_t>((a_ >> 1) | (a_ & 0x80)); flags(a_); break;
    case Op::kLsla: c_ = (a_ & 0x80) != 0; a_ = static_cast<std::uint8_t>(a_ << 1); flags(a_); break;
    case Op::kLsra: c_ = a_ & 1; a_ = static_cast<std::uint8_t>(a_ >> 1); flags(a_); break;
    case Op::kRola: {
      // The outgoing bit is held aside because the old carry must still go in at the bottom: $81
      // with carry clear becomes $02 with carry set.
      const bool out = (a_ & 0x80) != 0;
      a_ = static_cast<std::uint8_t>((a_ << 1) | (c_ ? 1 : 0));
      c_ = out;
      flags(a_);
      break;
    }
    case Op::kRora: {
      const bool out = (a_ & 1) != 0;
      a_ = static_cast<std::uint8_t>((a_ >> 1) | (c_ ? 0x80 : 0));
      c_ = out;
      flags(a_);
      break;
    }
    case Op::kInca: flags(++a_); break;
    case Op::kDeca: flags(--a_); break;
    case Op::kIncx: flags(++x_); break;
    case Op::kDecx: flags(--x_); break;
    case Op::kTax: x_ = a_; break;
    case Op::kTxa: a_ = x_; break;
    case Op::kBra: branch(true); break;
    case Op::kBrn: branch(false); break;
    case Op::kBhi: branch(!c_ && !z_); break;
    case Op::kBls: branch(c_ || z_); break;
    case Op::kBcc: branch(!c_); break;
    case Op::kBcs: branch(c_); break;
    case Op::kBne: branch(!z_); break;
    case Op::kBeq: branch(z_); break;
    case Op::kBpl: branch(!n_); break;
    case Op::kBmi: branch(n_); break;
    case Op::kJmp: pc_ = address; break;
    case Op::kNop: break;
    case Op::kSec: c_ = true; break;
    case Op::kClc: c_ = false; break;
  }
}

}  // namespace plat
