#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "commands/vcd_writer.h"
#include "simcore/machine.h"
#include "tests/sourcedebug/map_bytes.h"

namespace zev {
namespace {

// A VCD file read back: the declared signals by identifier, and every value
// change as (time, signal name, value).
struct Dump {
  std::string timescale;
  std::map<std::string, std::string> names;  // id -> name
  std::vector<std::tuple<uint64_t, std::string, std::string>> changes;
  bool definitionsEnded = false;
};

Dump ReadDump(const std::filesystem::path& file) {
  std::ifstream in(file);
  Dump dump;
  std::string word;
  uint64_t time = 0;
  while (in >> word) {
    if (word == "$timescale") {
      std::string unit, end;
      in >> dump.timescale >> unit >> end;
      dump.timescale += " " + unit;
    } else if (word == "$var") {
      std::string type, width, id, name;
      in >> type >> width >> id >> name;
      dump.names[id] = name;
    } else if (word == "$enddefinitions") {
      dump.definitionsEnded = true;
    } else if (word[0] == '#') {
      const uint64_t next = std::stoull(word.substr(1));
      EXPECT_GE(next, time) << "time stamps must not go back";
      time = next;
    } else if (dump.definitionsEnded && word[0] == 'b') {
      std::string id;
      in >> id;
      dump.changes.emplace_back(time, dump.names.at(id), word.substr(1));
    } else if (dump.definitionsEnded && (word[0] == '0' || word[0] == '1' || word[0] == 'x')) {
      dump.changes.emplace_back(time, dump.names.at(word.substr(1)), word.substr(0, 1));
    }
  }
  return dump;
}

// The last value of each signal at or before `time`.
std::map<std::string, std::string> LevelsAt(const Dump& dump, uint64_t time) {
  std::map<std::string, std::string> levels;
  for (const auto& [t, name, value] : dump.changes) {
    if (t <= time) levels[name] = value;
  }
  return levels;
}

TEST(PinLevels, DirectionPicksDataOrInputBitByBit) {
  Machine machine;
  machine.memory.cells[kDdrA] = 0xF0;
  machine.memory.cells[kPortA] = 0xA0;
  machine.INPUTA = 0x05;
  machine.memory.cells[kDdrB] = 0x01;
  machine.memory.cells[kPortB] = 0x03;
  machine.INPUTB = 0x00;
  machine.IrqPin = 0;
  PinLevels levels = PinLevelsOf(machine);
  EXPECT_EQ(levels.portA, "10100101");
  EXPECT_EQ(levels.ddrA, "11110000");
  EXPECT_EQ(levels.portB, "01");
  EXPECT_EQ(levels.ddrB, "01");
  EXPECT_EQ(levels.irq, '0');

  // Before the first reset the directions are XX: no pin level is known.
  machine.memory.cells[kDdrA] = kCellXX;
  machine.INPUTB = kCellXX;
  levels = PinLevelsOf(machine);
  EXPECT_EQ(levels.portA, "xxxxxxxx");
  EXPECT_EQ(levels.ddrA, "xxxxxxxx");
  EXPECT_EQ(levels.portB, "x1");  // PB1 an undefined input, PB0 the output still high
}

TEST(VcdWriter, RecordsChangesAtCycleTimes) {
  testing::TempDir dir;
  const auto file = dir.path() / "pins.vcd";
  Machine machine;
  machine.memory.cells[kDdrA] = 0;
  machine.memory.cells[kDdrB] = 0;
  machine.memory.cells[kPortA] = 0;
  machine.memory.cells[kPortB] = 0;
  machine.INPUTA = 0;
  machine.INPUTB = 0;

  VcdRecorder recorder;
  ASSERT_TRUE(recorder.Start(file, machine));
  recorder.Advance(machine, 10);                  // nothing changed: no entry
  machine.memory.cells[kDdrA] = 0x01;             // a program makes PA0 an output ...
  machine.memory.cells[kPortA] = 0x01;            // ... and drives it high
  recorder.Advance(machine, 4);                   // at cycle 14
  machine.INPUTA = 0x80;                          // a command raises the PA7 input
  recorder.Sample(machine);                       // between runs: same time
  recorder.Advance(machine, 6);
  machine.memory.cells[kPortA] = 0x00;
  recorder.Advance(machine, 2);                   // at cycle 22
  recorder.Stop();

  const Dump dump = ReadDump(file);
  EXPECT_EQ(dump.timescale, "1 ns");
  EXPECT_THAT(dump.names, ::testing::SizeIs(5));
  auto at = LevelsAt(dump, 0);
  EXPECT_EQ(at["porta"], "00000000");
  EXPECT_EQ(at["ddra"], "00000000");
  EXPECT_EQ(at["portb"], "00");
  EXPECT_EQ(at["irq"], "1");
  EXPECT_EQ(LevelsAt(dump, 13 * 500)["porta"], "00000000");
  at = LevelsAt(dump, 14 * 500);
  EXPECT_EQ(at["porta"], "10000001");
  EXPECT_EQ(at["ddra"], "00000001");
  EXPECT_EQ(LevelsAt(dump, 21 * 500)["porta"], "10000001");
  EXPECT_EQ(LevelsAt(dump, 22 * 500)["porta"], "10000000");
  // Only real changes are written: ddra changes once after time 0.
  int ddraChanges = 0;
  for (const auto& change : dump.changes) ddraChanges += std::get<1>(change) == "ddra";
  EXPECT_EQ(ddraChanges, 2);
}

TEST(VcdWriter, UnwritableFileIsRefused) {
  testing::TempDir dir;
  Machine machine;
  VcdRecorder recorder;
  EXPECT_FALSE(recorder.Start(dir.path() / "no" / "such" / "x.vcd", machine));
  EXPECT_FALSE(recorder.On());
  recorder.Advance(machine, 5);  // harmless when off
}

}  // namespace
}  // namespace zev
