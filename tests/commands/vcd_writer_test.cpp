#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "commands/object_services.h"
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

TEST(VcdOption, TakenOutOfTheArguments) {
  struct Case {
    std::vector<std::string> in;
    std::optional<std::string> file;
    std::vector<std::string> rest;
    bool error;
  };
  const Case cases[] = {
      {{"*", "prog"}, std::nullopt, {"*", "prog"}, false},
      {{"--vcd", "w.vcd", "prog"}, "w.vcd", {"prog"}, false},
      {{"prog", "--vcd=w.vcd"}, "w.vcd", {"prog"}, false},
      {{"prog", "--vcd"}, "", {"prog"}, true},
      {{"--vcd="}, "", {}, true},
  };
  for (const Case& c : cases) {
    auto arguments = c.in;
    std::string error;
    EXPECT_EQ(TakeVcdOption(arguments, error), c.file);
    EXPECT_EQ(arguments, c.rest);
    EXPECT_EQ(!error.empty(), c.error);
  }
}

// The program itself: a program that follows PA0 on PB0, driven by INPUTA
// between runs, read back from the file zev05k --vcd wrote.
TEST(VcdOption, ProgramWritesTheWaveformOfARun) {
  testing::TempDir dir;
  // DDRB := 1 / WAITHI BRCLR 0,PORTA,WAITHI / BSET 0,PORTB /
  // WAITLO BRSET 0,PORTA,WAITLO / BCLR 0,PORTB / BRA WAITHI
  dir.Write("follow.s19",
            "S1130200A601B7050100FD10010000FD110120F455\r\n"
            "S10503FE0200F7\r\n");
  dir.Write("in.txt", "LISTOFF\nST 2\nST 3\nINPUTA 1\nST 2\nST 3\nINPUTA 0\nST 2\n");
  const std::string command = "cd '" + dir.path().string() + "' && env -u ZEV05K_LPT1 '" KIT_BINARY_DIR
                              "/bin/zev05k' --batch --vcd pins.vcd follow <in.txt >out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Dump dump = ReadDump(dir.path() / "pins.vcd");
  // LDA #1 (2) STA DDRB (4): PB0 an output from cycle 6, still low.
  EXPECT_EQ(LevelsAt(dump, 0)["ddrb"], "00");
  EXPECT_EQ(LevelsAt(dump, 6 * 500)["ddrb"], "01");
  EXPECT_EQ(LevelsAt(dump, 6 * 500)["portb"], "00");
  // Three polls of 5 cycles with PA0 low: 21 cycles. INPUTA 1 at 21.
  EXPECT_EQ(LevelsAt(dump, 21 * 500 - 1)["porta"], "00000000");
  EXPECT_EQ(LevelsAt(dump, 21 * 500)["porta"], "00000001");
  // BRCLR falls through (26), BSET sets PB0 (31).
  EXPECT_EQ(LevelsAt(dump, 31 * 500 - 1)["portb"], "00");
  EXPECT_EQ(LevelsAt(dump, 31 * 500)["portb"], "01");
  // Three polls with PA0 high (46), INPUTA 0, BRSET falls through, BCLR (56).
  EXPECT_EQ(LevelsAt(dump, 46 * 500)["porta"], "00000000");
  EXPECT_EQ(LevelsAt(dump, 56 * 500 - 1)["portb"], "01");
  EXPECT_EQ(LevelsAt(dump, 56 * 500)["portb"], "00");
}

}  // namespace
}  // namespace zev
