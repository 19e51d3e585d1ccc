// The 68HC05 core of the software 68HC705K1 in the programming socket, as
// its test mode runs: every bus cycle the host clocks in brings one byte on
// the data lines; the core takes an instruction's bytes from the first
// cycles of the instruction and lets the rest of its cycles pass, as the
// real part does. Data reads and writes reach the part's own memory.
#pragma once

#include <cstdint>
#include <vector>

namespace plat {

// Where the core's loads and stores go (the part's registers, RAM, EPROM).
class SocketMemory {
 public:
  virtual ~SocketMemory() = default;
  virtual std::uint8_t Read(std::uint16_t address) = 0;
  virtual void Write(std::uint16_t address, std::uint8_t value) = 0;
};

class SimSocketCpu {
 public:
  explicit SimSocketCpu(SocketMemory& memory) : memory_(memory) {}

  // Out of reset: the reset sequence (two idle cycles, the vector, one
  // null cycle) comes before the first opcode.
  void Reset();
  // One bus cycle with `bus` on the data lines.
  void BusCycle(std::uint8_t bus);

  std::uint16_t Pc() const { return pc_; }
  std::uint8_t A() const { return a_; }
  std::uint8_t X() const { return x_; }
  bool Carry() const { return c_; }
  // Opcodes fed that the core does not know (each taken as a 2-cycle no-op).
  int UnknownOpcodes() const { return unknownOpcodes_; }

 private:
  enum class Stage { kResetIdle, kVectorHigh, kVectorLow, kNullCycle, kRunning };

  void StartInstruction(std::uint8_t opcode);
  void Execute();

  SocketMemory& memory_;
  Stage stage_ = Stage::kResetIdle;
  int resetCycles_ = 0;
  std::uint16_t pc_ = 0;
  std::uint8_t a_ = 0;
  std::uint8_t x_ = 0;
  bool n_ = false, z_ = false, c_ = false;
  int unknownOpcodes_ = 0;

  // The instruction in hand: its bytes so far and its remaining cycles.
  std::vector<std::uint8_t> bytes_;
  int length_ = 0;
  int cyclesLeft_ = 0;
  int entry_ = -1;  // index into the opcode table, -1 for an unknown opcode
};

}  // namespace plat
