#pragma once
// The instructions as the free-run engine runs them: on CPU state held in
// 32-bit locals, with every cell access a single flag test. Each returns
// false, before changing anything, when the instruction needs the full
// step (a register, an undefined cell, a watched or refused write, a jump
// off the map, an interrupt it would open the way to); the full step then
// runs it from the start. Flags follow the full step's handlers exactly.

#include <cstdint>

#include "simcore/core_internal.h"
#include "simcore/engine_cells.h"
#include "simcore/opcode_tables.h"

namespace zev::core::engine {

struct State {
  std::uint32_t a, x, sp, pc, h, i, c;
  // N and Z as the last result: Z when its low byte is 0, N from bit 7, or
  // bit 8 for the N-and-Z that only a CCR pulled by RTI can hold.
  std::uint32_t nz;
  std::uint32_t irq;            // the IRQ pin: only commands and the pod move it
  std::uint32_t next;           // the PC after the instruction in hand
  std::uint32_t advance;        // 0 only after WAIT
  std::uint32_t elapsed;        // bus cycles since the state was loaded
  std::uint32_t steps;          // steps since then
  std::uint32_t deadline;       // elapsed at which the loop must look up
  std::uint32_t timerBase;      // TIMER and the prescaler when loaded
  std::uint32_t prescalerBase;
};

// The machine's cells with the engine's flags beside them.
struct Bus {
  Machine& machine;
  CellValue* cells;
  const std::uint8_t* access;
};

[[gnu::always_inline]] inline std::uint32_t Operand1(const State& s, const Bus& bus) {
  return bus.cells[s.pc + 1] & 0xFF;
}
[[gnu::always_inline]] inline std::uint32_t Operand2(const State& s, const Bus& bus) {
  return bus.cells[s.pc + 2] & 0xFF;
}

// The counter as the full step would show it before this instruction's tick.
[[gnu::always_inline]] inline std::uint32_t TimerNow(const State& s) {
  return s.timerBase + ((s.prescalerBase + s.elapsed) >> 2);
}

// Reads below $012 that the engine can answer: TIMER, TCSR and, without a
// pod, the ports. Anything undefined goes to the full step.
[[gnu::always_inline]] inline bool ReadRegisterValue(const State& s, const Bus& bus, std::uint32_t ea,
                                                     std::uint32_t& value) {
  CellValue cell;
  if (ea == kTimer) {
    value = TimerNow(s);
    return true;
  }
  if (ea == kTcsr) {
    cell = bus.cells[kTcsr];
    if (IsDefined(cell)) cell &= 0xF3;  // the flag reset bits are write-only
  } else if (ea <= kPortB) {
    cell = PortLevel(bus.machine, static_cast<int>(ea));
  } else {
    return false;
  }
  value = cell;
  return IsDefined(cell);
}

// An instruction's read of a defined cell below $400.
[[gnu::always_inline]] inline bool Read(const State& s, const Bus& bus, std::uint32_t ea, std::uint32_t& value) {
  const CellValue cell = bus.cells[ea];
  if (((cell >> 8) | (bus.access[ea] & kReadSlow)) == 0) [[likely]] {
    value = cell;
    return true;
  }
  return ReadRegisterValue(s, bus, ea, value);
}

[[gnu::always_inline]] inline bool Writable(const Bus& bus, std::uint32_t ea) {
  return (bus.access[ea] & kWriteSlow) == 0;
}

// RAM that Writable allowed: readable when defined.
[[gnu::always_inline]] inline bool ReadRam(const Bus& bus, std::uint32_t ea, std::uint32_t& value) {
  value = bus.cells[ea];
  return value <= 0xFF;
}

[[gnu::always_inline]] inline void SetNZ(State& s, std::uint32_t result) { s.nz = result & 0xFF; }
[[gnu::always_inline]] inline std::uint32_t FlagN(const State& s) { return ((s.nz >> 7) | (s.nz >> 8)) & 1; }
[[gnu::always_inline]] inline std::uint32_t FlagZ(const State& s) { return (s.nz & 0xFF) == 0; }
// The result that shows these two flags.
constexpr std::uint32_t ResultFor(std::uint32_t n, std::uint32_t z) {
  return z ? (n ? 0x100 : 0) : (n ? 0x80 : 1);
}

[[gnu::always_inline]] inline std::uint32_t Relative(std::uint32_t from, std::uint32_t offset) {
  return (from + static_cast<std::uint32_t>(static_cast<std::int8_t>(offset))) & 0x3FF;
}

[[gnu::always_inline]] inline std::uint32_t Stack(std::uint32_t sp, int offset) {
  return 0xE0 + ((sp + static_cast<std::uint32_t>(offset)) & 0x1F);
}

// ---- Register and memory rows $Ax..$Fx

// Where the operand of a memory row lives; false when off the map.
template <unsigned kRow>
[[gnu::always_inline]] inline bool EffectiveAddress(const State& s, const Bus& bus, std::uint32_t& ea) {
  if constexpr (kRow == 0xA) {
    ea = s.pc + 1;
  } else if constexpr (kRow == 0xB) {
    ea = Operand1(s, bus);
  } else if constexpr (kRow == 0xC) {
    ea = Operand1(s, bus) * 256 + Operand2(s, bus);
  } else if constexpr (kRow == 0xD) {
    ea = Operand1(s, bus) * 256 + Operand2(s, bus) + s.x;
  } else if constexpr (kRow == 0xE) {
    ea = s.x + Operand1(s, bus);
  } else {
    ea = s.x;
  }
  return ea < kMemorySize;
}

[[gnu::always_inline]] inline std::uint32_t Subtract(State& s, std::uint32_t minuend, std::uint32_t subtrahend,
                                                     std::uint32_t borrow) {
  const std::uint32_t result = (minuend - subtrahend - borrow) & 0xFF;
  s.c = minuend < subtrahend + borrow;
  SetNZ(s, result);
  return result;
}

[[gnu::always_inline]] inline std::uint32_t Sum(State& s, std::uint32_t operand, std::uint32_t carry) {
  const std::uint32_t sum = s.a + operand + carry;
  s.h = ((s.a & 0x0F) + (operand & 0x0F) + carry) > 0x0F;
  s.c = sum > 0xFF;
  SetNZ(s, sum);
  return sum & 0xFF;
}

// Push the return address of JSR and BSR; false when a stack cell is watched.
[[gnu::always_inline]] inline bool PushReturn(State& s, Bus& bus, std::uint32_t next) {
  const std::uint32_t low = Stack(s.sp, 0), high = Stack(s.sp, -1);
  if (!Writable(bus, low) || !Writable(bus, high)) return false;
  bus.cells[low] = static_cast<CellValue>(next & 0xFF);
  bus.cells[high] = static_cast<CellValue>(next >> 8);
  s.sp = Stack(s.sp, -2);
  return true;
}

// Low nibble: SUB CMP SBC CPX AND BIT LDA STA EOR ADC ORA ADD JMP JSR LDX STX.
template <unsigned kRow, unsigned kLow>
[[gnu::always_inline]] inline bool MemoryOp(State& s, Bus& bus) {
  constexpr std::uint32_t kLength = LengthTable[kRow * 16 + kLow];
  s.next = (s.pc + kLength) & 0x3FF;
  if constexpr (kRow == 0xA && kLow == 0xD) {  // BSR
    const std::uint32_t target = Relative(s.next, Operand1(s, bus));
    if (!PushReturn(s, bus, s.next)) return false;
    s.next = target;
    return true;
  }
  std::uint32_t ea;
  if constexpr (kLow == 0xD) {  // JSR: the target wraps into the map
    if constexpr (kRow == 0xC || kRow == 0xD) {
      EffectiveAddress<kRow>(s, bus, ea);
      ea &= 0x3FF;
    } else {
      EffectiveAddress<kRow>(s, bus, ea);
    }
    if (!PushReturn(s, bus, s.next)) return false;
    s.next = ea;
    return true;
  }
  if (!EffectiveAddress<kRow>(s, bus, ea)) return false;
  if constexpr (kLow == 0xC) {  // JMP
    s.next = ea;
    return true;
  } else if constexpr (kLow == 0x7 || kLow == 0xF) {  // STA, STX
    const std::uint32_t value = kLow == 0x7 ? s.a : s.x;
    if (Writable(bus, ea)) [[likely]] {
      bus.cells[ea] = static_cast<CellValue>(value);
    } else if (bus.access[ea] & kCopFeed) {
      if ((value & 1) == 0) bus.machine.CopCounter = 0;  // any write with bit 0 clear
    } else {
      return false;
    }
    SetNZ(s, value);
    return true;
  } else {
    std::uint32_t v;
    if (!Read(s, bus, ea, v)) return false;
    v &= 0xFF;
    switch (kLow) {
      case 0x0: s.a = Subtract(s, s.a, v, 0); break;
      case 0x1: Subtract(s, s.a, v, 0); break;
      case 0x2: s.a = Subtract(s, s.a, v, s.c); break;
      case 0x3: Subtract(s, s.x, v, 0); break;
      case 0x4: s.a &= v; SetNZ(s, s.a); break;
      case 0x5: SetNZ(s, s.a & v); break;
      case 0x6: s.a = v; SetNZ(s, v); break;
      case 0x8: s.a ^= v; SetNZ(s, s.a); break;
      case 0x9: s.a = Sum(s, v, s.c); break;
      case 0xA: s.a |= v; SetNZ(s, s.a); break;
      case 0xB: s.a = Sum(s, v, 0); break;
      case 0xE: s.x = v; SetNZ(s, v); break;
      default: break;
    }
    return true;
  }
}

// ---- Read-modify-write rows $3x..$7x: memory, A, X, 8-bit offset, indexed

// Low nibble: NEG - - COM LSR - ROR ASR LSL ROL DEC - INC TST - CLR.
template <unsigned kLow>
[[gnu::always_inline]] inline std::uint32_t Modify(State& s, std::uint32_t v) {
  std::uint32_t r = 0;
  switch (kLow) {
    case 0x0: r = (0u - v) & 0xFF; s.c = r != 0; break;
    case 0x3: r = ~v & 0xFF; s.c = 1; break;
    case 0x4: r = v >> 1; s.c = v & 1; break;
    case 0x6: r = (s.c << 7) | (v >> 1); s.c = v & 1; break;
    case 0x7: r = (v & 0x80) | (v >> 1); s.c = v & 1; break;
    case 0x8: r = (v << 1) & 0xFF; s.c = v >> 7; break;
    case 0x9: r = ((v << 1) | s.c) & 0xFF; s.c = v >> 7; break;
    case 0xA: r = (v - 1) & 0xFF; break;
    case 0xC: r = (v + 1) & 0xFF; break;
    default: break;
  }
  SetNZ(s, r);
  return r;
}

template <unsigned kRow, unsigned kLow>
[[gnu::always_inline]] inline bool ReadModifyWrite(State& s, Bus& bus) {
  s.next = (s.pc + LengthTable[kRow * 16 + kLow]) & 0x3FF;
  if constexpr (kRow == 4 && kLow == 2) {  // MUL
    const std::uint32_t product = s.a * s.x;
    s.x = product >> 8;
    s.a = product & 0xFF;
    s.h = 0;
    s.c = 0;
    return true;
  }
  if constexpr (kRow == 4 || kRow == 5) {
    std::uint32_t& reg = kRow == 4 ? s.a : s.x;
    if constexpr (kLow == 0xD) {
      SetNZ(s, reg);
    } else if constexpr (kLow == 0xF) {
      reg = 0;
      s.nz = 0;
    } else {
      reg = Modify<kLow>(s, reg);
    }
    return true;
  } else {
    std::uint32_t ea;
    if constexpr (kRow == 3) ea = Operand1(s, bus);
    if constexpr (kRow == 6) ea = s.x + Operand1(s, bus);
    if constexpr (kRow == 7) ea = s.x;
    std::uint32_t v;
    if constexpr (kLow == 0xD) {  // TST only reads
      if (!Read(s, bus, ea, v)) return false;
      SetNZ(s, v);
    } else if constexpr (kLow == 0xF) {
      if (!Writable(bus, ea)) return false;
      bus.cells[ea] = 0;
      s.nz = 0;
    } else {
      if (!Writable(bus, ea) || !ReadRam(bus, ea, v)) return false;
      bus.cells[ea] = static_cast<CellValue>(Modify<kLow>(s, v));
    }
    return true;
  }
}

// ---- Bit test and branch, bit set and clear, branches

// BRSET n (even) and BRCLR n (odd): C takes the tested bit.
template <unsigned kLow>
[[gnu::always_inline]] inline bool BitBranch(State& s, Bus& bus) {
  s.next = (s.pc + 3) & 0x3FF;
  std::uint32_t v;
  if (!Read(s, bus, Operand1(s, bus), v)) return false;
  const std::uint32_t bit = (v >> (kLow >> 1)) & 1;
  s.c = bit;
  if (bit == ((kLow & 1) == 0 ? 1u : 0u)) s.next = Relative(s.next, Operand2(s, bus));
  return true;
}

// BSET n (even) and BCLR n (odd): only RAM here.
template <unsigned kLow>
[[gnu::always_inline]] inline bool BitSet(State& s, Bus& bus) {
  s.next = (s.pc + 2) & 0x3FF;
  const std::uint32_t address = Operand1(s, bus);
  std::uint32_t v;
  if (!Writable(bus, address) || !ReadRam(bus, address, v)) return false;
  constexpr std::uint32_t kMask = 1u << (kLow >> 1);
  bus.cells[address] = static_cast<CellValue>((kLow & 1) ? v & ~kMask : v | kMask);
  return true;
}

// Even $20..$2E branch on the condition, the odd opcode after on its opposite:
// BRA BHI BCC BNE BHCC BPL BMC BIL.
template <unsigned kLow>
[[gnu::always_inline]] inline bool Branch(State& s, const Bus& bus) {
  s.next = (s.pc + 2) & 0x3FF;
  bool condition = true;
  switch (kLow >> 1) {
    case 1: condition = (s.c | FlagZ(s)) == 0; break;
    case 2: condition = s.c == 0; break;
    case 3: condition = FlagZ(s) == 0; break;
    case 4: condition = s.h == 0; break;
    case 5: condition = FlagN(s) == 0; break;
    case 6: condition = s.i == 0; break;
    case 7: condition = s.irq == 0; break;
    default: break;
  }
  if (condition != ((kLow & 1) != 0)) s.next = Relative(s.next, Operand1(s, bus));
  return true;
}

// ---- Inherent rows $8x, $9x (SWI and STOP always take the full step)

[[gnu::always_inline]] inline bool PulledDefined(const Bus& bus, std::uint32_t sp, int count) {
  CellValue any = 0;
  for (int k = 1; k <= count; ++k) any |= bus.cells[Stack(sp, k)];
  return IsDefined(any);
}

// Clearing I with a request waiting enters the interrupt in this step.
[[gnu::always_inline]] inline bool OpensInterrupt(const Bus& bus) {
  return RequestWithIClear(bus.machine) != Interrupt::None;
}

template <unsigned kOp>
[[gnu::always_inline]] inline bool Inherent(State& s, Bus& bus) {
  s.next = (s.pc + 1) & 0x3FF;
  switch (kOp) {
    case 0x80: {  // RTI
      if (!PulledDefined(bus, s.sp, 5)) return false;
      const std::uint32_t ccr = bus.cells[Stack(s.sp, 1)];
      const std::uint32_t next = bus.cells[Stack(s.sp, 4)] * 256u + bus.cells[Stack(s.sp, 5)];
      if (next >= kMemorySize || ((ccr & 0x08) == 0 && OpensInterrupt(bus))) return false;
      s.c = ccr & 1;
      s.nz = ResultFor((ccr >> 2) & 1, (ccr >> 1) & 1);
      s.i = (ccr >> 3) & 1;
      s.h = (ccr >> 4) & 1;
      s.a = bus.cells[Stack(s.sp, 2)];
      s.x = bus.cells[Stack(s.sp, 3)];
      s.next = next;
      s.sp = Stack(s.sp, 5);
      return true;
    }
    case 0x81: {  // RTS
      if (!PulledDefined(bus, s.sp, 2)) return false;
      const std::uint32_t next = bus.cells[Stack(s.sp, 1)] * 256u + bus.cells[Stack(s.sp, 2)];
      if (next >= kMemorySize) return false;
      s.next = next;
      s.sp = Stack(s.sp, 2);
      return true;
    }
    case 0x8F:  // WAIT: executed again at every step until an interrupt
      if (!InRamOrEprom(s.next) || OpensInterrupt(bus)) return false;
      s.i = 0;
      s.advance = 0;
      s.next = s.pc;
      return true;
    case 0x97: s.x = s.a; return true;  // TAX
    case 0x98: s.c = 0; return true;    // CLC
    case 0x99: s.c = 1; return true;    // SEC
    case 0x9A:                          // CLI
      if (OpensInterrupt(bus)) return false;
      s.i = 0;
      return true;
    case 0x9B: s.i = 1; return true;     // SEI
    case 0x9C: s.sp = 0xFF; return true;  // RSP
    case 0x9D: return true;               // NOP
    case 0x9F: s.a = s.x; return true;    // TXA
    default: return false;
  }
}

// ---- Which opcodes need A or X defined (the full step reports them)

constexpr bool NeedsA(unsigned op) {
  const unsigned row = op >> 4, low = op & 15;
  if (row >= 0xA) return low <= 0x2 || low == 0x4 || low == 0x5 || (low >= 0x7 && low <= 0xB);
  return (row == 4 && low != 0xF) || op == 0x97;  // on A, MUL, TAX
}

constexpr bool NeedsX(unsigned op) {
  const unsigned row = op >> 4, low = op & 15;
  if (row >= 0xD || row == 6 || row == 7) return true;  // indexed forms
  if (row >= 0xA) return low == 0x3 || low == 0xF;    // CPX, STX
  return (row == 5 && low != 0xF) || op == 0x42 || op == 0x9F;  // on X, MUL, TXA
}

// The opcodes after which both registers may have become defined.
constexpr bool DefinesRegister(unsigned op) {
  const unsigned row = op >> 4, low = op & 15;
  if (row >= 0xA) return low == 0x6 || low == 0xE;  // LDA, LDX
  return op == 0x4F || op == 0x5F || op == 0x97 || op == 0x9F || op == 0x42 || op == 0x80;
}

// One opcode's whole instruction. kCheck: A or X may be undefined.
template <unsigned kOp, bool kCheck>
[[gnu::always_inline]] inline bool Execute(State& s, Bus& bus) {
  constexpr unsigned kRow = kOp >> 4, kLow = kOp & 15;
  if constexpr (kCheck && NeedsA(kOp)) {
    if (s.a > 0xFF) return false;
  }
  if constexpr (kCheck && NeedsX(kOp)) {
    if (s.x > 0xFF) return false;
  }
  if constexpr (!IsDefinedOpcode(kOp) || kOp == 0x83 || kOp == 0x8E) {
    return false;
  } else if constexpr (kRow == 0) {
    return BitBranch<kLow>(s, bus);
  } else if constexpr (kRow == 1) {
    return BitSet<kLow>(s, bus);
  } else if constexpr (kRow == 2) {
    return Branch<kLow>(s, bus);
  } else if constexpr (kRow <= 7) {
    return ReadModifyWrite<kRow, kLow>(s, bus);
  } else if constexpr (kRow <= 9) {
    return Inherent<kOp>(s, bus);
  } else {
    return MemoryOp<kRow, kLow>(s, bus);
  }
}

}  // namespace zev::core::engine
