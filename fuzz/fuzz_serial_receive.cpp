// Bytes from the serial line as the terminal shows them: each byte through
// the console of the terminal area (CR, LF, BS and BEL act, the rest are PC
// characters), the line status of the byte through GetChar's result. Input:
// the editor's last row (which places the area), then pairs of a status
// byte and a received byte.
#include "fuzz/fuzz_support.h"
#include "platform/console_window.h"
#include "serial/serial_driver.h"

namespace {

class NullDisplay final : public plat::Display {
 public:
  void Present(const plat::CellGrid&, const plat::CursorState&) override {}
  void Bell() override {}
  void SetMonochrome(bool) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  NullDisplay display;
  plat::Screen screen(display);
  // The terminal area lies below the editor's last row (1..20 here).
  const int lastRow = 1 + data[0] % 20;
  const plat::Rect area{2, lastRow + 3, plat::kScreenCols - 1, plat::kScreenRows - 1};
  plat::ConsoleWindow console(screen);
  console.SetRect(area);
  console.GotoXY(1, area.Height());

  uint8_t lineStatus = 0;
  uint32_t overflow = 0;
  plat::SerialErrorCounts before, now;
  for (std::size_t i = 1; i + 1 < size + 1; i += 2) {
    const uint8_t status = data[i];
    // The kernel's counters move for the status bits that are set.
    if (status & serial::kLineOverrun) ++now.overrun;
    if (status & serial::kLineParity) ++now.parity;
    if (status & serial::kLineFraming) ++now.framing;
    if (status & serial::kLineBreak) ++now.breaks;
    if (status & 0x80) ++overflow;
    lineStatus |= serial::NewLineErrors(before, now);
    before = now;
    const int result = serial::TakeReceiveResult(lineStatus, overflow);
    fuzz::Check((lineStatus & ~serial::kLineBreak) == 0, "an error stays after GetChar reported");
    (void)result;
    if (i + 1 >= size) break;
    const char byte = static_cast<char>(data[i + 1]);
    console.Write(std::string_view(&byte, 1));
    fuzz::Check(console.WhereY() >= 1 && console.WhereY() <= area.Height(), "the cursor left the terminal area");
    fuzz::Check(console.WhereX() >= 1 && console.WhereX() <= area.Width(), "the cursor left the terminal area");
  }
  return 0;
}
