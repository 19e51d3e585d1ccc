// The programming socket's status bits: the menu's operations run against
// a part whose status register reads back the input's bytes (handshake bit
// 5, answer bit 6), in turn and then again from the start. Input: three
// menu items, a byte that defines some EPROM cells, then the status bytes.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/status_port.h"
#include "platform/clock.h"
#include "platform/printer_port.h"
#include "pod/programmer_operations.h"
#include "simcore/machine.h"

namespace {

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

  fuzz::StatusPort port(data + 4, size - 4, "the programmer reads the status register without end");
  fuzz::StepClock clock;
  QuietConsole console;
  zev::SocketBus bus(port, clock);
  zev::ProgrammerState state;
  zev::Programmer programmer(bus, console, machine, state);
  for (int k = 0; k < 3; ++k) programmer.RunItem(1 + data[k] % 8);
  return 0;
}
