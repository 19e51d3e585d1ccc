// Instruction handlers, shared by family, with the addressing mode prepared
// before the call. Flags follow the published 68HC05 set: H only from ADD
// and ADC, C as carry or borrow, no V. The routines of the common families
// are forced inline so that each opcode's free-run step holds its whole
// handler.

#include "simcore/opcode_handlers.h"

#include <utility>

#include "simcore/core_internal.h"
#include "simcore/execute.h"
#include "simcore/peripherals.h"
#include "simcore/sim_errors.h"

namespace zev::core {
namespace {

// Executes the 256 opcodes on a Machine whose decoded fields have already been filled for the
// instruction at PC. A handler takes its operands and nextPc from there, makes its checks, then
// changes registers, flags and cells; it jumps by overwriting nextPc and leaves PC alone. A failed
// check returns before registers, flags or cells are touched. Addressing modes, operand places and
// operations are templates combined at compile time into rows, which BuildHandlers lays into one
// table by opcode. PlainSteps pairs the same handlers with FinishPlainStep and the cycle count.
constexpr std::uint8_t Byte(CellValue value) { return static_cast<std::uint8_t>(value & 0xFF); }

DecodedInstruction& Decoded(Machine& machine) { return machine.decoded; }
std::uint8_t Operand1(const Machine& machine) { return Byte(machine.decoded.operand1); }
std::uint8_t Operand2(const Machine& machine) { return Byte(machine.decoded.operand2); }

void SetNZ(Machine& machine, std::uint8_t result) {
  machine.N = result >> 7;
  machine.Z = result == 0;
}

// Branch targets stay inside the 1 Kbyte map.
std::uint16_t Relative(std::uint16_t from, std::uint8_t offset) {
  // The offset is signed and counts from the address after the instruction. A BRA at $200 with
  // offset $FE has from = $202 and lands on $200, itself; from $3FE an offset of 4 wraps to $002.
  return static_cast<std::uint16_t>((from + static_cast<std::int8_t>(offset)) & 0x3FF);
}

void Undefined(Machine& machine) {
  ReportSimError(machine, SimMessage::UnimplementedOpcode);
  machine.HaltRequested = true;
}

// ---- Addressing modes of the memory rows $Ax..$Fx: set the effective
// address; false when X is needed and undefined.

struct Immediate {
  static bool Prepare(Machine& m) {
    // PC still points at the opcode while a handler runs, so PC + 1 is the operand byte's own
    // address and the read families fetch it like any other cell.
    Decoded(m).effectiveAddress = static_cast<std::uint16_t>(m.PC + 1);
    return true;
  }
};
struct Direct {
  static bool Prepare(Machine& m) {
    Decoded(m).effectiveAddress = Operand1(m);
    return true;
  }
};
struct Extended {
  static bool Prepare(Machine& m) {
    // The high byte comes first: operands $02 and $10 give $0210.
    Decoded(m).effectiveAddress = static_cast<std::uint16_t>(Operand1(m) * 256 + Operand2(m));
    return true;
  }
};
struct Offset16 {
  static bool Prepare(Machine& m) {
    if (!NeedX(m)) return false;
    // The sum wraps at 16 bits and is not cut to the 1 Kbyte map, so an address above $3FF reaches
    // the access checks as it is.
    Decoded(m).effectiveAddress = static_cast<std::uint16_t>(Operand1(m) * 256 + Operand2(m) + m.X);
    return true;
  }
};
struct Offset8 {
  static bool Prepare(Machine& m) {
    if (!NeedX(m)) return false;
    // The sum may leave page zero: X = $FF with offset $10 gives $10F, not $0F.
    Decoded(m).effectiveAddress = static_cast<std::uint16_t>(m.X + Operand1(m));
    return true;
  }
};
struct Indexed {
  static bool Prepare(Machine& m) {
    if (!NeedX(m)) return false;
    Decoded(m).effectiveAddress = m.X;
    return true;
  }
};

template <class Mode, OpcodeStep kHandler>
[[gnu::always_inline]] inline void MemoryStep(Machine& m) {
  if (Mode::Prepare(m)) kHandler(m);
}

// ---- Register and memory families ($Ax..$Fx by low nibble)

// The operand of a read family, or false when a check failed.
inline bool FetchOperand(Machine& m, std::uint8_t& operand) {
  const std::uint16_t ea = Decoded(m).effectiveAddress;
  if (!Readable(m, ea)) return false;
  operand = Byte(Read(m, ea));  // a read of $002/$003/$00C gives UU: its byte part
  return true;
}

using AluOp = void (*)(Machine&, std::uint8_t operand);

template <AluOp kOp>
[[gnu::always_inline]] inline void OnAccumulator(Machine& m) {
  // Left unset on purpose: the && chain calls kOp only after FetchOperand has filled it. A is
  // checked before the operand is read, so an undefined A causes no read.
  std::uint8_t operand;
  if (NeedA(m) && FetchOperand(m, operand)) kOp(m, operand);
}

std::uint8_t Subtract(Machine& m, std::uint8_t minuend, std::uint8_t subtrahend, unsigned borrow) {
  const std::uint8_t result = static_cast<std::uint8_t>(minuend - subtrahend - borrow);
  // subtrahend + borrow is computed as unsigned, not as a byte, so $FF + 1 stays 256. SBC of $FF
  // from $00 with C set gives result $00 and still C = 1.
  m.C = minuend < subtrahend + borrow;
  SetNZ(m, result);
  return result;
}

std::uint8_t Sum(Machine& m, std::uint8_t operand, unsigned carry) {
  const unsigned a = Byte(m.A);
  const unsigned sum = a + operand + carry;
  // H is the carry out of bit 3, so the low nibbles are added separately, with the carry in. $8F +
  // $71 gives $F + $1 = $10, so H = 1; the full sum $100 gives C = 1, Z = 1 and a result of $00.
  m.H = ((a & 0x0F) + (operand & 0x0F) + carry) > 0x0F;
  m.C = sum > 0xFF;
  SetNZ(m, static_cast<std::uint8_t>(sum));
  return static_cast<std::uint8_t>(sum);
}

void Sub(Machine& m, std::uint8_t v) { m.A = Subtract(m, Byte(m.A), v, 0); }
// Only the flags of the subtraction are wanted; the result is dropped and A stays.
void Cmp(Machine& m, std::uint8_t v) { Subtract(m, Byte(m.A), v, 0); }
// C is passed by value as the borrow, so Subtract can overwrite the flag without disturbing its
// own input.
void Sbc(Machine& m, std::uint8_t v) { m.A = Subtract(m, Byte(m.A), v, m.C); }
void And(Machine& m, std::uint8_t v) { SetNZ(m, Byte(m.A = m.A & v)); }
// Like AND, but A keeps its value.
void Bit(Machine& m, std::uint8_t v) { SetNZ(m, Byte(m.A) & v); }
void Eor(Machine& m, std::uint8_t v) { SetNZ(m, Byte(m.A = m.A ^ v)); }
void Ora(Machine& m, std::uint8_t v) { SetNZ(m, Byte(m.A = m.A | v)); }
void Adc(Machine& m, std::uint8_t v) { m.A = Sum(m, v, m.C); }
void Add(Machine& m, std::uint8_t v) { m.A = Sum(m, v, 0); }

[[gnu::always_inline]] inline void Cpx(Machine& m) {
  std::uint8_t operand;
  if (NeedX(m) && FetchOperand(m, operand)) Subtract(m, Byte(m.X), operand, 0);
}

// Loads keep the UU of $002/$003/$00C in the register; flags from the byte.
[[gnu::always_inline]] inline void Load(Machine& m, CellValue& reg) {
  const std::uint16_t ea = Decoded(m).effectiveAddress;
  if (!Readable(m, ea)) return;
  reg = Read(m, ea);
  SetNZ(m, Byte(reg));
}
[[gnu::always_inline]] inline void Lda(Machine& m) { Load(m, m.A); }
[[gnu::always_inline]] inline void Ldx(Machine& m) { Load(m, m.X); }

[[gnu::always_inline]] inline void Sta(Machine& m) {
  const std::uint16_t ea = Decoded(m).effectiveAddress;
  // Both checks come before the store, so a refused store changes neither the cell nor N and Z.
  if (!NeedA(m) || !Writable(m, ea)) return;
  Store(m, ea, m.A);
  SetNZ(m, Byte(m.A));
}
[[gnu::always_inline]] inline void Stx(Machine& m) {
  const std::uint16_t ea = Decoded(m).effectiveAddress;
  if (!NeedX(m) || !Writable(m, ea)) return;
  Store(m, ea, m.X);
  SetNZ(m, Byte(m.X));
}

// JMP is not reduced: a target outside RAM and EPROM ends in the illegal
// address reset.
[[gnu::always_inline]] inline void Jmp(Machine& m) { Decoded(m).nextPc = Decoded(m).effectiveAddress; }

// Stacks nextPc, low byte first, so the high byte ends at the lower address where RTS looks for
// it. With SP = $FF and nextPc = $0203, $03 goes to $FF, $02 to $FE, and SP becomes $FD.
void PushReturn(Machine& m) {
  const std::uint16_t next = Decoded(m).nextPc;
  Store(m, StackAddress(m.SP, 0), next & 0xFF);
  Store(m, StackAddress(m.SP, -1), next >> 8);
  m.SP = static_cast<std::uint8_t>(StackAddress(m.SP, -2));
}
void Jsr(Machine& m) {
  // The return address is nextPc itself, so it must be stacked before the target replaces it.
  // Unlike JMP, the target is reduced to 10 bits: $0600 becomes $200.
  PushReturn(m);
  Decoded(m).nextPc = Decoded(m).effectiveAddress & 0x3FF;
}
void Bsr(Machine& m) {
  PushReturn(m);
  // PushReturn leaves nextPc unchanged, so the offset still counts from the return address.
  Decoded(m).nextPc = Relative(Decoded(m).nextPc, Operand1(m));
}

template <class Mode>
constexpr std::array<OpcodeStep, 16> MemoryRow() {
  return {MemoryStep<Mode, OnAccumulator<Sub>>, MemoryStep<Mode, OnAccumulator<Cmp>>,
          MemoryStep<Mode, OnAccumulator<Sbc>>, MemoryStep<Mode, Cpx>,
          MemoryStep<Mode, OnAccumulator<And>>, MemoryStep<Mode, OnAccumulator<Bit>>,
          MemoryStep<Mode, Lda>,                MemoryStep<Mode, Sta>,
          MemoryStep<Mode, OnAccumulator<Eor>>, MemoryStep<Mode, OnAccumulator<Adc>>,
          MemoryStep<Mode, OnAccumulator<Ora>>, MemoryStep<Mode, OnAccumulator<Add>>,
          MemoryStep<Mode, Jmp>,                MemoryStep<Mode, Jsr>,
          MemoryStep<Mode, Ldx>,                MemoryStep<Mode, Stx>};
}

constexpr std::array<OpcodeStep, 16> ImmediateRow() {
  std::array<OpcodeStep, 16> row = MemoryRow<Immediate>();
  row[0x7] = Undefined;  // no STA #, JMP #, STX #
  row[0xC] = Undefined;
  // In the immediate row this column is BSR instead of JSR; the operand byte is a branch offset
  // and the prepared address goes unused.
  row[0xD] = MemoryStep<Immediate, Bsr>;
  row[0xF] = Undefined;
  return row;
}

// ---- Read-modify-write rows $3x..$7x

enum class Access { Modify, Test, Clear };

// Where the operand of a read-modify-write instruction lives.
struct OnA {
  static bool Prepare(Machine& m, Access access) {
    // Clearing does not depend on the old value, so CLRA works on an undefined A.
    if (access == Access::Clear) return true;
    if (!NeedA(m)) return false;
    Decoded(m).value = m.A;
    return true;
  }
  static void Write(Machine& m, std::uint8_t result) { m.A = result; }
};
struct OnX {
  static bool Prepare(Machine& m, Access access) {
    if (access == Access::Clear) return true;
    if (!NeedX(m)) return false;
    Decoded(m).value = m.X;
    return true;
  }
  static void Write(Machine& m, std::uint8_t result) { m.X = result; }
};
template <class Mode>
struct OnMemory {
  static bool Prepare(Machine& m, Access access) {
    // The mode is prepared even for Clear, so CLR with an indexed mode still needs a defined X.
    // The address stays in the decoded data for Write to use later.
    if (!Mode::Prepare(m)) return false;
    const std::uint16_t ea = Decoded(m).effectiveAddress;
    // Writability is settled before the read, so an instruction that could not store its result
    // does not read the cell either.
    if (access != Access::Test && !Writable(m, ea)) return false;
    if (access == Access::Clear) return true;
    if (!Readable(m, ea)) return false;
    Decoded(m).value = Read(m, ea);
    return true;
  }
  static void Write(Machine& m, std::uint8_t result) { Store(m, Decoded(m).effectiveAddress, result); }
};

using RmwOp = std::uint8_t (*)(Machine&, std::uint8_t operand);

std::uint8_t Neg(Machine& m, std::uint8_t v) {
  const std::uint8_t r = static_cast<std::uint8_t>(-v);
  // Negating borrows for every value but 0: $00 gives $00 with C = 0, $80 gives $80 with C = 1.
  m.C = r != 0;
  SetNZ(m, r);
  return r;
}
std::uint8_t Com(Machine& m, std::uint8_t v) {
  const std::uint8_t r = static_cast<std::uint8_t>(~v);
  // COM sets C whatever the operand.
  m.C = 1;
  SetNZ(m, r);
  return r;
}
std::uint8_t Lsr(Machine& m, std::uint8_t v) {
  m.C = v & 1;
  // Bit 7 of the result is always 0, so N always ends up 0.
  SetNZ(m, v >> 1);
  return v >> 1;
}
std::uint8_t Ror(Machine& m, std::uint8_t v) {
  // The old C enters at bit 7, so the result must be built before C takes bit 0. $01 with C = 1
  // gives $80 and C = 1.
  const std::uint8_t r = static_cast<std::uint8_t>(m.C << 7 | v >> 1);
  m.C = v & 1;
  SetNZ(m, r);
  return r;
}
std::uint8_t Asr(Machine& m, std::uint8_t v) {
  // The sign bit is kept while the rest shifts: $81 gives $C0 with C = 1.
  const std::uint8_t r = static_cast<std::uint8_t>((v & 0x80) | v >> 1);
  m.C = v & 1;
  SetNZ(m, r);
  return r;
}
std::uint8_t Lsl(Machine& m, std::uint8_t v) {
  const std::uint8_t r = static_cast<std::uint8_t>(v << 1);
  m.C = v >> 7;
  SetNZ(m, r);
  return r;
}
std::uint8_t Rol(Machine& m, std::uint8_t v) {
  // The mirror of ROR: the old C enters at bit 0 before C takes bit 7, so $80 with C = 1 gives $01
  // and C = 1.
  const std::uint8_t r = static_cast<std::uint8_t>(v << 1 | m.C);
  m.C = v >> 7;
  SetNZ(m, r);
  return r;
}
// DEC and INC leave C alone, even when the byte wraps from $00 to $FF or back.
std::uint8_t Dec(Machine& m, std::uint8_t v) {
  const std::uint8_t r = static_cast<std::uint8_t>(v - 1);
  SetNZ(m, r);
  return r;
}
std::uint8_t Inc(Machine& m, std::uint8_t v) {
  const std::uint8_t r = static_cast<std::uint8_t>(v + 1);
  SetNZ(m, r);
  return r;
}

template <class Target, RmwOp kOp>
[[gnu::always_inline]] inline void Rmw(Machine& m) {
  if (Target::Prepare(m, Access::Modify)) Target::Write(m, kOp(m, Byte(Decoded(m).value)));
}
template <class Target>
[[gnu::always_inline]] inline void Tst(Machine& m) {
  if (Target::Prepare(m, Access::Test)) SetNZ(m, Byte(Decoded(m).value));
}
template <class Target>
[[gnu::always_inline]] inline void Clr(Machine& m) {
  if (!Target::Prepare(m, Access::Clear)) return;
  Target::Write(m, 0);
  m.N = 0;
  m.Z = 1;
}
// Undefined opcodes of these rows still prepare their operand first.
template <class Target>
void RowUndefined(Machine& m) {
  if (Target::Prepare(m, Access::Modify)) Undefined(m);
}

void Mul(Machine& m) {
  // OnA::Prepare serves here as the check of A. N and Z are left as they were.
  if (!OnA::Prepare(m, Access::Modify) || !NeedX(m)) return;
  const unsigned product = Byte(m.A) * Byte(m.X);
  // The high byte goes to X and the low byte to A: $FF times $FF is $FE01, so X = $FE and A = $01.
  m.X = static_cast<CellValue>(product >> 8);
  m.A = static_cast<CellValue>(product & 0xFF);
  m.H = 0;
  m.C = 0;
}

template <class Target>
constexpr std::array<OpcodeStep, 16> RmwRow() {
  return {Rmw<Target, Neg>,     RowUndefined<Target>, RowUndefined<Target>, Rmw<Target, Com>,
          Rmw<Target, Lsr>,     RowUndefined<Target>, Rmw<Target, Ror>,     Rmw<Target, Asr>,
          Rmw<Target, Lsl>,     Rmw<Target, Rol>,     Rmw<Target, Dec>,     RowUndefined<Target>,
          Rmw<Target, Inc>,     Tst<Target>,          RowUndefined<Target>, Clr<Target>};
}

// ---- Bit manipulation and branches ($0x, $1x, $2x)

unsigned BitNumber(const Machine& m) { return (m.decoded.opcode >> 1) & 7; }

// BRSET (even) and BRCLR (odd): C takes the tested bit.
[[gnu::always_inline]] inline void BitBranch(Machine& m) {
  const std::uint8_t address = Operand1(m);
  if (!Readable(m, address)) return;
  const unsigned bit = (Read(m, address) >> BitNumber(m)) & 1;
  // C is set whether or not the branch is taken.
  m.C = static_cast<std::uint8_t>(bit);
  const bool branchOnSet = (m.decoded.opcode & 1) == 0;
  if ((bit == 1) == branchOnSet) Decoded(m).nextPc = Relative(Decoded(m).nextPc, Operand2(m));
}

// BSET (even) and BCLR (odd).
[[gnu::always_inline]] inline void BitSet(Machine& m) {
  const std::uint8_t address = Operand1(m);
  if (!Readable(m, address) || !Writable(m, address)) return;
  Decoded(m).effectiveAddress = address;
  const std::uint8_t mask = static_cast<std::uint8_t>(1u << BitNumber(m));
  const std::uint8_t value = Byte(Read(m, address));
  Store(m, address, (m.decoded.opcode & 1) ? value & ~mask : value | mask);
}

using Condition = bool (*)(const Machine&);

// Even opcodes $20..$2E branch on these; the odd opcode after each on the
// opposite. BIL/BIH test the simulated IRQ pin.
constexpr Condition kConditions[8] = {
    [](const Machine&) { return true; },                     // BRA / BRN
    [](const Machine& m) { return (m.C | m.Z) == 0; },       // BHI / BLS
    [](const Machine& m) { return m.C == 0; },               // BCC / BCS
    [](const Machine& m) { return m.Z == 0; },               // BNE / BEQ
    [](const Machine& m) { return m.H == 0; },               // BHCC / BHCS
    [](const Machine& m) { return m.N == 0; },               // BPL / BMI
    [](const Machine& m) { return m.I == 0; },               // BMC / BMS
    [](const Machine& m) { return m.IrqPin == 0; },          // BIL / BIH
};

template <unsigned kCode>
[[gnu::always_inline]] inline void Branch(Machine& m) {
  // The inequality inverts the condition for odd codes. BEQ is $27: entry 3 tests Z == 0, which is
  // false when Z = 1, and false != true takes the branch. BRN inverts a constant true and so never
  // branches.
  const bool taken = kConditions[kCode >> 1](m) != ((kCode & 1) != 0);
  if (taken) Decoded(m).nextPc = Relative(Decoded(m).nextPc, Operand1(m));
}

template <std::size_t... kCodes>
constexpr std::array<OpcodeStep, 16> BranchRow(std::index_sequence<kCodes...>) {
  return {Branch<kCodes>...};
}

// ---- Inherent rows $8x and $9x

bool PullReadable(Machine& m, int count) {
  for (int offset = 1; offset <= count; ++offset) {
    if (!Readable(m, StackAddress(m.SP, offset))) return false;
  }
  return true;
}
std::uint8_t Pulled(const Machine& m, int offset) { return Byte(m.memory.cells[StackAddress(m.SP, offset)]); }

void Rti(Machine& m) {
  if (!PullReadable(m, 5)) return;
  // Going up from SP the frame is CCR, A, X, PC high, PC low. SP moves last because every Pulled
  // offset counts from its old value.
  SetCcr(m, Pulled(m, 1));
  m.A = Pulled(m, 2);
  m.X = Pulled(m, 3);
  Decoded(m).nextPc = static_cast<std::uint16_t>(Pulled(m, 4) * 256 + Pulled(m, 5));
  m.SP = static_cast<std::uint8_t>(StackAddress(m.SP, 5));
}

void Rts(Machine& m) {
  if (!PullReadable(m, 2)) return;
  Decoded(m).nextPc = static_cast<std::uint16_t>(Pulled(m, 1) * 256 + Pulled(m, 2));
  m.SP = static_cast<std::uint8_t>(StackAddress(m.SP, 2));
}

// A vector with a high byte of $C0 or more points nowhere on this chip:
// the step stops before stacking anything.
void Swi(Machine& m) {
  // A and X must be defined because the interrupt frame, as RTI pulls it, holds both.
  if (!NeedA(m) || !NeedX(m) || !Readable(m, kSwiVector + 1) || !Readable(m, kSwiVector)) return;
  const std::uint8_t high = Byte(m.memory.cells[kSwiVector]);
  if (high >= 0xC0) {
    // Set before the report, because the location prefix takes its address from ErrorLocation.
    m.ErrorLocation = m.PC;
    ReportSimError(m, SimMessage::LocationPrefix);
    ReportSimError(m, SimMessage::PcUndefined);
    m.HaltRequested = true;
    return;
  }
  StackInterruptFrame(m);
  Decoded(m).nextPc = static_cast<std::uint16_t>(high * 256 + Byte(m.memory.cells[kSwiVector + 1]));
}

void Wait(Machine& m) {
  m.I = 0;
  m.AdvancePc = false;  // executed again at every step until an interrupt
}

void Stop(Machine& m) {
  if (m.memory.cells[kMor] & kMorSwait) {
    Wait(m);
    return;
  }
  // Poked as a command because a program's write to TCSR cannot simply zero the flags: WriteTcsr
  // would keep bits 7 and 6. The command path stores the value as given.
  PokeCell(m, kTcsr, Byte(m.memory.cells[kTcsr]) & 3);  // flags and enables cleared, rate kept
  m.CopCounter = 0;
  m.I = 0;
  PokeCell(m, kIcsr, Byte(m.memory.cells[kIcsr]) | 0x80);
  if (PendingInterrupt(m) != Interrupt::External) {
    ReportSimError(m, SimMessage::StopModeEntered);
    m.HaltRequested = true;
  }
}

// TAX and TXA change no flags, and an undefined source leaves the destination as it was.
void Tax(Machine& m) {
  if (NeedA(m)) m.X = m.A;
}
void Txa(Machine& m) {
  if (NeedX(m)) m.A = m.X;
}
void Clc(Machine& m) { m.C = 0; }
void Sec(Machine& m) { m.C = 1; }
void Cli(Machine& m) { m.I = 0; }
void Sei(Machine& m) { m.I = 1; }
void Rsp(Machine& m) { m.SP = 0xFF; }
void Nop(Machine&) {}

constexpr std::array<OpcodeStep, 32> kInherentRows = {
    Rti,       Rts,       Undefined, Swi,       Undefined, Undefined, Undefined, Undefined,  // $80
    Undefined, Undefined, Undefined, Undefined, Undefined, Undefined, Stop,      Wait,       // $88
    Undefined, Undefined, Undefined, Undefined, Undefined, Undefined, Undefined, Tax,        // $90
    Clc,       Sec,       Cli,       Sei,       Rsp,       Nop,       Undefined, Txa,        // $98
};

constexpr std::array<OpcodeStep, 256> BuildHandlers() {
  std::array<OpcodeStep, 256> table{};
  const auto put = [&table](unsigned row, const auto& steps) {
    // The row number only sets the starting index, so a longer list runs on into the next row.
    for (std::size_t i = 0; i < steps.size(); ++i) table[row * 16 + i] = steps[i];
  };
  std::array<OpcodeStep, 16> bitBranch{}, bitSet{};
  bitBranch.fill(BitBranch);
  bitSet.fill(BitSet);
  put(0x0, bitBranch);
  put(0x1, bitSet);
  put(0x2, BranchRow(std::make_index_sequence<16>{}));
  put(0x3, RmwRow<OnMemory<Direct>>());
  put(0x4, RmwRow<OnA>());
  put(0x5, RmwRow<OnX>());
  put(0x6, RmwRow<OnMemory<Offset8>>());
  put(0x7, RmwRow<OnMemory<Indexed>>());
  // These 32 entries fill rows $8x and $9x together, which is why row 9 has no put of its own.
  put(0x8, kInherentRows);
  put(0xA, ImmediateRow());
  put(0xB, MemoryRow<Direct>());
  put(0xC, MemoryRow<Extended>());
  put(0xD, MemoryRow<Offset16>());
  put(0xE, MemoryRow<Offset8>());
  put(0xF, MemoryRow<Indexed>());
  // Must follow the row $4x, which puts an undefined entry in this slot.
  table[0x42] = Mul;
  return table;
}

constexpr std::array<OpcodeStep, 256> kHandlers = BuildHandlers();

// The handler is a constant here, so it is inlined into its step.
template <unsigned kOpcode>
void PlainStep(Machine& m) {
  kHandlers[kOpcode](m);
  // Runs even when the handler gave up on a check, since handlers return no result.
  FinishPlainStep(m, CycleTable[kOpcode]);
}

template <std::size_t... kOpcodes>
constexpr std::array<OpcodeStep, 256> BuildPlainSteps(std::index_sequence<kOpcodes...>) {
  return {PlainStep<kOpcodes>...};
}

}  // namespace

constinit const std::array<OpcodeStep, 256> OpcodeHandlers = kHandlers;
// Entry n is PlainStep<n>, so the table is indexed by opcode exactly like OpcodeHandlers.
constinit const std::array<OpcodeStep, 256> PlainSteps = BuildPlainSteps(std::make_index_sequence<256>{});

}  // namespace zev::core
