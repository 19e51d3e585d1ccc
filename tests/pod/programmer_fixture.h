/*
 * Drives the programmer without hardware and records what it does. SocketRig stacks the layers:
 * Programmer talks to a SocketBus, which goes through CountingPort to the simulated socket and
 * takes its time from a FakeClock. A test defines cells in the machine, queues menu picks in
 * RecordingConsole, runs an operation, then inspects the recorded lines, the part's bytes and the
 * elapsed milliseconds. TempFolder stands apart and serves tests that need real files.
 */
#pragma once
// A software part in the socket on a clock that only moves when waited on,
// a console that records the finished lines, and the programmer between
// them and a fresh simulated chip.
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/clock.h"
#include "platform/sim_socket_port.h"
#include "pod/programmer_console.h"
#include "pod/programmer_line.h"
#include "pod/programmer_operations.h"
#include "pod/socket_bus.h"
#include "simcore/machine.h"

namespace zev::test {

class RecordingConsole : public ProgrammerConsole {
 public:
  void Write(std::string_view text) override {
    // The composer hands over each line once it is finished; text without a line end stays in
    // line_ and is not in lines yet.
    line_.Write(text, [this](std::string_view done) { lines.emplace_back(done); });
  }
  // Drops the open text, so a progress display that rewrites its line leaves only its last state
  // in the record.
  void ClearLine() override { line_.Clear(); }
  void ClearCommandArea() override {
    ++areaClears;
    lines.emplace_back("<clear>");
  }
  // The marker goes in at once while an unfinished prompt is still in line_. Such a prompt is
  // therefore recorded after its "<key>", and a prompt ended by a newline before it.
  bool WaitKey() override {
    ++keyWaits;
    lines.emplace_back("<key>");
    return true;
  }
  void Failed() override { ++failures; }
  MenuPick ChooseItem(int highlighted) override {
    highlights.push_back(highlighted);
    // An empty queue answers Esc, which ends the menu loop, so a test may queue only the items it
    // cares about.
    if (picks.empty()) return {MenuPick::Kind::kEscape, 0};
    const MenuPick pick = picks.front();
    picks.pop_front();
    return pick;
  }

  // The finished lines and the line still open.
  std::vector<std::string> Lines() const {
    std::vector<std::string> all = lines;
    if (!line_.Empty()) all.push_back(line_.Text());
    return all;
  }
  // Forgets finished lines only. The counters and a line still open carry on, so failures adds up
  // across operations.
  void Forget() { lines.clear(); }

  std::vector<std::string> lines;
  std::deque<MenuPick> picks;
  std::vector<int> highlights;
  int keyWaits = 0;
  int failures = 0;
  int areaClears = 0;

 private:
  LineComposer line_;
};

inline MenuPick Item(int item) { return {MenuPick::Kind::kItem, item}; }

// Counts what the programmer does to the port.
class CountingPort : public plat::PrinterPort {
 public:
  explicit CountingPort(plat::PrinterPort& inner) : inner_(inner) {}
  void WriteData(std::uint8_t value) override { inner_.WriteData(value); }
  void WriteControl(std::uint8_t value) override {
    // Only control writes are counted; a low number shows that no synchronisation took place.
    ++controlWrites;
    inner_.WriteControl(value);
  }
  std::uint8_t ReadStatus() override { return inner_.ReadStatus(); }
  int controlWrites = 0;

 private:
  plat::PrinterPort& inner_;
};

// A folder of this test process, removed at the end.
class TempFolder {
 public:
  TempFolder() {
    // The process id separates test programs running at the same time, the counter separates
    // folders within one process.
    path_ = std::filesystem::temp_directory_path() /
            ("programmer_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error_code remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  std::string Read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    // A file that is missing or cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Write(const std::string& name, const std::string& bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // another process opens it.
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

inline plat::SimSocketPart PartWith(plat::SocketFaults faults, std::string file = "") {
  return plat::SimSocketPart(std::move(file), std::move(faults));
}

// The programmer on a software part.
struct SocketRig {
  // The part is taken by value: a second rig can start from what the first one programmed, and the
  // two do not share it afterwards.
  explicit SocketRig(plat::SimSocketPart part = {}) : port(std::move(part)) {}

  void Define(std::uint16_t first, std::uint16_t last, std::uint8_t base = 0x10) {
    // Cells get the low byte of base + address: with the default base, $0203 holds $13. The
    // counter is wider than 16 bits so that it can pass a last address of $FFFF and end the loop.
    for (unsigned a = first; a <= last; ++a) machine.memory.cells[a] = static_cast<CellValue>((base + a) & 0xFF);
  }

  // Keep this order. The members below hold references to those above them and are initialised
  // from top to bottom.
  plat::FakeClock clock;
  plat::SimSocketPort port;
  CountingPort counted{port};
  SocketBus bus{counted, clock};
  RecordingConsole console;
  Machine machine;
  ProgrammerState state;
  Programmer programmer{bus, console, machine, state};
};

}  // namespace zev::test
