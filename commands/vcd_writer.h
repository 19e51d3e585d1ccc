#pragma once
// A Value Change Dump of the chip's pins over simulated time, for a
// waveform viewer: port A and B pin levels, their data directions and the
// IRQ pin. Time is the bus cycles the simulation ran (not the CY counter,
// which a command can set back); one cycle is 500 ns, the bus of a 4 MHz
// oscillator.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace zev {

struct Machine;

inline constexpr uint32_t kVcdNanosecondsPerCycle = 500;

// Levels as VCD bits, bit 7 first: '0', '1', or 'x' where the chip model
// has no defined level (an XX data or direction bit, an undefined input).
struct PinLevels {
  std::string portA = "xxxxxxxx";
  std::string portB = "xx";
  std::string ddrA = "xxxxxxxx";
  std::string ddrB = "xx";
  char irq = 'x';

  bool operator==(const PinLevels&) const = default;
};

// What the pins show: an output pin its data bit, an input pin the level
// applied from outside (INPUTA, INPUTB). No side effects on the chip.
PinLevels PinLevelsOf(const Machine& machine);

class VcdWriter {
 public:
  // Writes the header and the levels at time 0. False when the file cannot
  // be made.
  bool Open(const std::filesystem::path& file, std::string_view date, const PinLevels& start);
  bool IsOpen() const { return out_.is_open(); }
  // Records the levels at `cycles` when any of them changed.
  void Sample(uint64_t cycles, const PinLevels& levels);
  // Ends the dump with a last time stamp, so a viewer shows the final levels.
  void Close(uint64_t cycles);
  bool Failed() const { return failed_; }

 private:
  void Stamp(uint64_t cycles);

  std::ofstream out_;
  PinLevels last_;
  uint64_t lastStamp_ = 0;
  bool failed_ = false;
};

// The recorder the simulator drives: advanced by every step's cycles and
// sampled after every command line, so both program writes and command
// changes (INPUTA, DDRA, RESET ...) appear.
class VcdRecorder {
 public:
  bool Start(const std::filesystem::path& file, const Machine& machine);
  void Stop();
  bool On() const { return writer_.IsOpen(); }
  void Advance(const Machine& machine, uint32_t cycles);
  void Sample(const Machine& machine);
  uint64_t Cycles() const { return cycles_; }

 private:
  VcdWriter writer_;
  uint64_t cycles_ = 0;
};

}  // namespace zev
