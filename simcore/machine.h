#pragma once
// One simulated 68HC705K1: its 1 Kbyte of cells, CPU registers, peripheral
// internals, step control flags and the debugger data every step consults.
// Commands, the pod link and the programmer read and change it through the
// operations below; run control loops over StepInstruction (execute.h).

#include <array>
#include <cstdint>

#include "simcore/breakpoint_table.h"
#include "simcore/cell_value.h"
#include "simcore/sim_hooks.h"
#include "simcore/trace_buffer.h"

namespace zev {

inline constexpr std::uint16_t kMemorySize = 0x400;  // $000..$3FF, nothing above
inline constexpr std::uint16_t PcUndefined = 0xFFFF;   // shown as "XXXX"

// Register addresses.
inline constexpr std::uint16_t kPortA = 0x00;
inline constexpr std::uint16_t kPortB = 0x01;
inline constexpr std::uint16_t kDdrA = 0x04;
inline constexpr std::uint16_t kDdrB = 0x05;
inline constexpr std::uint16_t kTcsr = 0x08;
inline constexpr std::uint16_t kTimer = 0x09;
inline constexpr std::uint16_t kIcsr = 0x0A;
inline constexpr std::uint16_t kPebsr = 0x0E;
inline constexpr std::uint16_t kPecsr = 0x0F;
inline constexpr std::uint16_t kPdrA = 0x10;
inline constexpr std::uint16_t kPdrB = 0x11;
inline constexpr std::uint16_t kMor = 0x17;
inline constexpr std::uint16_t kEpcr = 0x18;
inline constexpr std::uint16_t kCopRegister = 0x3F0;
inline constexpr std::uint16_t kTimerVector = 0x3F8;
inline constexpr std::uint16_t kIrqVector = 0x3FA;
inline constexpr std::uint16_t kSwiVector = 0x3FC;
inline constexpr std::uint16_t kResetVector = 0x3FE;

// MOR bits, bit 7 to 0: SWPDI Pin3 RC SWAIT LVIE PIRQ LEVEL COP.
inline constexpr std::uint8_t kMorSwpdi = 0x80;
inline constexpr std::uint8_t kMorPin3 = 0x40;
inline constexpr std::uint8_t kMorRc = 0x20;
inline constexpr std::uint8_t kMorSwait = 0x10;
inline constexpr std::uint8_t kMorLvie = 0x08;
inline constexpr std::uint8_t kMorPirq = 0x04;
inline constexpr std::uint8_t kMorLevel = 0x02;
inline constexpr std::uint8_t kMorCop = 0x01;

struct SimMemory {
  std::array<CellValue, kMemorySize> cells{};
};

// What the last decode found at the PC; overwritten by every decode.
struct DecodedInstruction {
  CellValue opcode = kCellUU;
  CellValue operand1 = 0;  // 0 when not part of the instruction
  CellValue operand2 = 0;
  std::uint16_t nextPc = 0;            // address after the instruction, then jump targets
  std::uint16_t effectiveAddress = 0;  // 16-bit, not reduced to 10 bits
  CellValue value = 0;                 // the operand or register a handler works on
  std::uint8_t extraCycles = 0;        // 10 for an interrupt entry
};

enum class Interrupt : std::uint8_t { None, Timer, External };

struct Machine {
  Machine();  // an empty chip with do-nothing hooks; InitMachine gives the start-up state

  SimMemory memory;

  // CPU registers. A and X are CellValues; SP stays in $E0..$FF.
  CellValue A = kCellXX;
  CellValue X = kCellXX;
  std::uint8_t SP = 0xFF;
  std::uint16_t PC = PcUndefined;
  std::uint8_t H = 0, I = 1, N = 0, Z = 0, C = 0;  // each 0 or 1

  std::uint32_t CycleCounter = 0;

  // Step control.
  bool HaltRequested = false;         // ends any run
  bool AdvancePc = true;              // cleared only by WAIT
  bool StopAfterInstruction = false;  // a write watch hit during this step
  bool DisplayFrozen = false;         // a free run is in progress
  bool ListingOn = true;              // LISTON / LISTOFF: register line after each decode

  // Pins and inputs from outside (or from the pod).
  CellValue INPUTA = 0;  // 8 bits
  CellValue INPUTB = 0;  // 2 bits
  std::uint8_t IrqPin = 1;

  // Peripheral internals.
  std::uint8_t Prescaler = 0;   // bus cycles not yet counted, 0..3 between ticks
  std::uint8_t RtiDivider = 0;  // timer overflows
  std::uint8_t CopCounter = 0;  // real-time periods since the last COP clear, 0..7
  bool CopResetPending = false;

  // Personality EPROM, 64 bits each held as 0 or $80 (saved in eprom.per).
  std::array<std::uint8_t, 64> PersonalityImage{};

  // Debugger data the step consults.
  BreakpointTable Breakpoints;  // also the write-watch table
  bool WriteWatchSuppressed = false;  // set only while ASM writes
  RegisterBreakpoint BreakA, BreakX, BreakSp;
  TraceBuffer Trace;

  std::uint16_t ErrorLocation = 0;        // used by the "At location " prefix
  std::uint16_t MemoryWindowStart = 0x0E0;  // first byte of the MEMORY window

  // Kept equal to the pod link's PodEnabled by the pod link; while false the
  // core makes no pod calls.
  bool PodAttached = false;

  // The key poll and the pod attention check run once every PollInterval
  // steps (1: every step). A free run raises it; see DESIGN "Polling".
  std::uint32_t PollInterval = 1;
  std::uint32_t PollCountdown = 1;

  // Whether the step passes its cycles to hooks.wait. Every run sets it
  // from WaitClock::Counting before its first step.
  bool WaitClockArmed = true;

  DecodedInstruction decoded;
  SimHooks hooks;
};

// Start-up contents of the machine (cells, registers, tables); the MOR cell
// and the personality image come from eprom.per afterwards.
void InitMachine(Machine& machine);
// The simulated reset: vector, SP, I, IRQ pin, register reset values, pod
// reset, screen refresh and the register line.
void ResetChip(Machine& machine);

// Memory access.
CellValue PeekCell(const Machine& machine, std::uint32_t address);  // no side effects
bool CheckReadable(Machine& machine, std::uint32_t address);         // reports and halts on refusal
CellValue ReadCell(Machine& machine, std::uint32_t address);         // an instruction's read
bool CheckWritable(Machine& machine, std::uint32_t address);         // reports and halts on refusal
void StoreCell(Machine& machine, std::uint32_t address, CellValue value);  // an instruction's write
void PokeCell(Machine& machine, std::uint32_t address, CellValue value);   // a command's write

// The CCR byte 111HINZC, and setting the five flags from one.
std::uint8_t CcrByte(const Machine& machine);
void SetCcr(Machine& machine, std::uint8_t ccr);

}  // namespace zev
