#pragma once
// A fresh simulated chip per test with hooks that record what the core
// tells the outside: message lines, bells, refresh calls, capture lines.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "simcore/execute.h"
#include "simcore/machine.h"

namespace zev::testing {

// Lines as the DEBUG window would show them; a bell shows as a leading '\a'.
class RecordingOutput : public MessageOutput {
 public:
  std::vector<std::string> lines;
  std::vector<std::string> printed;  // the printer copy
  void Write(std::string_view text) override { pending_ += text; }
  void WriteLine(std::string_view text) override {
    pending_ += text;
    lines.push_back(pending_);
    pending_.clear();
  }
  void Bell() override { pending_ += '\a'; }
  void EchoWrite(std::string_view text) override { pendingPrint_ += text; }
  void EchoWriteLine(std::string_view text) override {
    pendingPrint_ += text;
    printed.push_back(pendingPrint_);
    pendingPrint_.clear();
  }
  // Message lines only: the register lines ("PC=...") left out.
  std::vector<std::string> Messages() const {
    std::vector<std::string> result;
    for (const std::string& line : lines) {
      if (line.rfind("PC=", 0) != 0) result.push_back(line);
    }
    return result;
  }

 private:
  std::string pending_;
  std::string pendingPrint_;
};

class RecordingCapture : public PortCapture {
 public:
  struct Entry {
    std::uint16_t address;
    CellValue value;
    std::uint32_t cycles;
  };
  std::vector<Entry> entries;
  void PortWritten(std::uint16_t address, CellValue value, std::uint32_t cycles) override {
    entries.push_back({address, value, cycles});
  }
};

class CountingWait : public WaitClock {
 public:
  std::vector<std::uint32_t> passed;
  void WaitCountdown(std::uint32_t cycles) override { passed.push_back(cycles); }
};

struct Chip {
  Machine m;
  RecordingOutput out;
  RecordingCapture capture;
  CountingWait wait;

  Chip() {
    m.hooks.messages = &out;
    m.hooks.capture = &capture;
    m.hooks.wait = &wait;
    m.ListingOn = false;
  }

  void Load(std::uint16_t address, std::initializer_list<int> bytes) {
    for (int byte : bytes) PokeCell(m, address++, static_cast<CellValue>(byte));
  }

  // Program at $200, reset vector to it, reset; messages cleared.
  void Boot(std::initializer_list<int> program, std::uint16_t origin = 0x200) {
    Load(origin, program);
    Load(kResetVector, {origin >> 8, origin & 0xFF});
    ResetChip(m);
    out.lines.clear();
    out.printed.clear();
  }

  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) StepInstruction(m);
  }

  // Steps until halted, at most `limit` steps; returns the steps taken.
  int RunUntilHalt(int limit = 100000) {
    m.HaltRequested = false;
    m.StopAfterInstruction = false;
    int steps = 0;
    while (!m.HaltRequested && steps < limit) {
      StepInstruction(m);
      ++steps;
    }
    return steps;
  }

  std::uint8_t Ccr() const { return CcrByte(m); }
};

inline std::string Bell(std::string text) { return "\a" + text; }

}  // namespace zev::testing
