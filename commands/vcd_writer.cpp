/*
 * Writes pin levels as a Value Change Dump. VcdRecorder counts the cycles and turns the machine
 * into PinLevels; VcdWriter compares these with the last levels written and records the
 * differences. Open must come first, as it writes the signal definitions and the starting levels
 * that later samples are compared with.
 */
#include "commands/vcd_writer.h"

#include <chrono>
#include <ctime>

#include "simcore/machine.h"

namespace zev {

namespace {

struct VcdSignal {
  const char* id;
  const char* name;
  int width;
  const std::string PinLevels::*bits;  // nullptr: the IRQ pin
};

// The header, the starting levels and each sample walk this table, so the ids stay consistent
// throughout the dump.
constexpr VcdSignal kSignals[] = {
    {"!", "porta", 8, &PinLevels::portA},
    {"\"", "portb", 2, &PinLevels::portB},
    {"#", "ddra", 8, &PinLevels::ddrA},
    {"%", "ddrb", 2, &PinLevels::ddrB},
    {"&", "irq", 1, nullptr},
};

// A one-bit value stands directly before its id, as in "1&"; a vector needs the b prefix and a
// space, as in "b00001111 !".
std::string ValueLine(const VcdSignal& signal, const PinLevels& levels) {
  if (signal.bits == nullptr) return std::string(1, levels.irq) + signal.id;
  return "b" + levels.*signal.bits + " " + signal.id;
}

char Bit(CellValue cell, int bit) {
  if (!IsDefined(cell)) return 'x';
  return (cell >> bit & 1) ? '1' : '0';
}

std::string Bits(CellValue cell, int width) {
  std::string text;
  for (int bit = width - 1; bit >= 0; --bit) text += Bit(cell, bit);
  return text;
}

// Chooses bit by bit: with data $A5, direction $F0 and input $3C, the upper four bits come from
// the data and the lower four from the input, giving 10101100. An undefined direction makes every
// bit x.
std::string Pins(CellValue data, CellValue ddr, CellValue input, int width) {
  std::string text;
  for (int bit = width - 1; bit >= 0; --bit) {
    const char direction = Bit(ddr, bit);
    text += direction == 'x' ? 'x' : direction == '1' ? Bit(data, bit) : Bit(input, bit);
  }
  return text;
}

std::string LocalDate() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

PinLevels PinLevelsOf(const Machine& machine) {
  const auto& cells = machine.memory.cells;
  PinLevels levels;
  levels.portA = Pins(cells[kPortA], cells[kDdrA], machine.INPUTA, 8);
  levels.portB = Pins(cells[kPortB], cells[kDdrB], machine.INPUTB, 2);
  levels.ddrA = Bits(cells[kDdrA], 8);
  levels.ddrB = Bits(cells[kDdrB], 2);
  levels.irq = machine.IrqPin ? '1' : '0';
  return levels;
}

bool VcdWriter::Open(const std::filesystem::path& file, std::string_view date, const PinLevels& start) {
  out_.open(file, std::ios::trunc);
  if (!out_) return false;
  out_ << "$date " << date << " $end\n"
       << "$version ZEV05K 68HC705K1 simulator $end\n"
       << "$comment one bus cycle is " << kVcdNanosecondsPerCycle << " ns $end\n"
       << "$timescale 1 ns $end\n"
       << "$scope module hc705k1 $end\n";
  for (const auto& signal : kSignals) {
    out_ << "$var wire " << signal.width << ' ' << signal.id << ' ' << signal.name;
    if (signal.width > 1) out_ << " [" << signal.width - 1 << ":0]";
    out_ << " $end\n";
  }
  out_ << "$upscope $end\n$enddefinitions $end\n#0\n$dumpvars\n";
  for (const auto& signal : kSignals) out_ << ValueLine(signal, start) << '\n';
  out_ << "$end\n";
  // The starting levels become the base for comparison, so the first Sample writes just what
  // differs from them.
  last_ = start;
  lastStamp_ = 0;
  failed_ = !out_;
  return !failed_;
}

// Time stamps must rise, so changes at the same cycle share one stamp. Cycle 6 is written as
// #3000; cycle 0 is already in the header.
void VcdWriter::Stamp(uint64_t cycles) {
  if (cycles <= lastStamp_) return;
  out_ << '#' << cycles * kVcdNanosecondsPerCycle << '\n';
  lastStamp_ = cycles;
}

void VcdWriter::Sample(uint64_t cycles, const PinLevels& levels) {
  if (!out_.is_open() || levels == last_) return;
  Stamp(cycles);
  for (const auto& signal : kSignals) {
    if (ValueLine(signal, levels) != ValueLine(signal, last_)) out_ << ValueLine(signal, levels) << '\n';
  }
  last_ = levels;
  if (!out_) failed_ = true;
}

void VcdWriter::Close(uint64_t cycles) {
  if (!out_.is_open()) return;
  Stamp(cycles);
  out_.close();
}

bool VcdRecorder::Start(const std::filesystem::path& file, const Machine& machine) {
  // Closes a running dump while cycles_ still holds its final time; clearing the count first would
  // lose the closing stamp.
  Stop();
  cycles_ = 0;
  return writer_.Open(file, LocalDate(), PinLevelsOf(machine));
}

// Harmless when nothing is open, because Close then returns at once.
void VcdRecorder::Stop() { writer_.Close(cycles_); }

void VcdRecorder::Advance(const Machine& machine, uint32_t cycles) {
  if (!writer_.IsOpen()) return;
  // Added before sampling, so a change is stamped at the end of the step that caused it.
  cycles_ += cycles;
  writer_.Sample(cycles_, PinLevelsOf(machine));
}

// No time passes here: a change made by a command is recorded at the current cycle count.
void VcdRecorder::Sample(const Machine& machine) {
  if (writer_.IsOpen()) writer_.Sample(cycles_, PinLevelsOf(machine));
}

}  // namespace zev
