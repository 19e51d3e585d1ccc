// The programming socket's status bits: the menu's operations run against
// a part whose status register reads back the input's bytes (handshake bit
// 5, answer bit 6), in turn and then again from the start. Input: three
// menu items, a byte that defines some EPROM cells, then the status bytes.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/printer_port.h"
#include "pod/programmer_operations.h"
#include "simcore/machine.h"

namespace {

class StatusPort final : public plat::PrinterPort {
 public:
  StatusPort(const uint8_t* status, std::size_t size) : status_(status), size_(size) {}
  void WriteData(std::uint8_t) override {}
  void WriteControl(std::uint8_t) override {}
  // The writes say nothing here: a clock train (18,000 pairs in a sync)
  // is taken whole.
  void PulseControl(std::uint8_t, std::uint8_t, int) override {}
  std::uint8_t ReadStatus() override {
    if (++reads_ > 20000000) fuzz::Fail("the programmer reads the status register without end");
    return size_ == 0 ? 0 : status_[reads_ % size_];
  }

 private:
  const uint8_t* status_;
  std::size_t size_;
  long reads_ = 0;
};

// Time moves only when asked, a millisecond per look.
class StepClock final : public plat::Clock {
 public:
  int64_t NowMs() override { return ++now_; }
  void Delay(int milliseconds) override { now_ += milliseconds; }
  plat::DateTime LocalDateTime() override { return {}; }

 private:
  int64_t now_ = 0;
};

class QuietConsole final : public zev::ProgrammerConsole {
 public:
  void Write(std::string_view) override {}
  void ClearLine() override {}
  void ClearCommandArea() override {}
  bool WaitKey() override { return false; }
  zev::MenuPick ChooseItem(int) override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 4 || size > 512) return 0;
  zev::Machine machine;
  machine.PC = zev::PcUndefined;
  zev::InitMachine(machine);
  // A few defined EPROM bytes to program and verify.
  for (int k = 0; k < (data[3] & 15); ++k) machine.memory.cells[0x200 + 31 * k] = static_cast<uint8_t>(k);
  machine.memory.cells[zev::kMor] = data[3];

  StatusPort port(data + 4, size - 4);
  StepClock clock;
  QuietConsole console;
  zev::SocketBus bus(port, clock);
  zev::ProgrammerState state;
  zev::Programmer programmer(bus, console, machine, state);
  for (int k = 0; k < 3; ++k) programmer.RunItem(1 + data[k] % 8);
  return 0;
}
