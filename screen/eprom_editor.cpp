// The personality EPROM editor (F4): the 64 bits of the personality array
// as an 8 x 8 grid, bit 8j+k in column j, row k.
#include <string>

#include "screen/browse_modes.h"
#include "simcore/cell_value.h"
#include "textui/popup_window.h"

namespace zev {
namespace {

using plat::Key;
namespace keys = plat::keys;

constexpr plat::Rect kEpromRect{20, 10, 52, 22};
constexpr int kBits = 64;

int BitRow(int bit) { return bit % 8 + 2; }
int BitCol(int bit) { return 3 * (bit / 8) + 7; }

void DrawBit(tui::PopupWindow& window, const Machine& machine, int bit, std::uint8_t attr) {
  const bool set = (machine.PersonalityImage[static_cast<std::size_t>(bit)] & 0x80) != 0;
  window.Write(BitRow(bit), BitCol(bit), set ? "1" : "0", attr);
}

void DrawGrid(tui::PopupWindow& window, const Machine& machine, std::uint8_t attr) {
  window.Write(1, 2, "    00 08 10 18 20 28 30 38", attr);
  for (int k = 0; k < 8; ++k) window.Write(k + 2, 2, std::to_string(k) + " : ", attr);
  for (int bit = 0; bit < kBits; ++bit) DrawBit(window, machine, bit, attr);
  window.Write(10, 11, "Location: ", attr);
  window.Write(11, 8, std::string("\x18\x19\x1A\x1B") + ",<sp>, or <ESC>", attr);
}

// The cursor's bit after a movement key; unchanged for other keys.
int MovedBit(int bit, Key key) {
  if (key == keys::kUp) return bit % 8 > 0 ? bit - 1 : bit;
  if (key == keys::kDown) return bit % 8 < 7 ? bit + 1 : bit;
  if (key == keys::kLeft) return bit >= 8 ? bit - 8 : bit;
  if (key == keys::kRight) return bit < kBits - 8 ? bit + 8 : bit;
  if (key == keys::kHome) return 0;
  if (key == keys::kEnd) return kBits - 1;
  return bit;
}

// Space toggles, "1" sets, "0" clears. A cleared bit also loses bit 0 of
// its byte, as the programmer's image keeps it.
bool EditBit(std::uint8_t& byte, Key key) {
  const bool set = (byte & 0x80) != 0;
  bool wantSet = false;
  if (key == keys::kSpace)
    wantSet = !set;
  else if (key == Key::Char('1'))
    wantSet = true;
  else if (key == Key::Char('0'))
    wantSet = false;
  else
    return false;
  byte = wantSet ? 0x80 : static_cast<std::uint8_t>(byte & 0x7E);
  return true;
}

}  // namespace

void PersonalityEditor(DebuggerScreen& screen, plat::Keyboard& keyboard) {
  Machine& machine = screen.Context().machine;
  const std::uint8_t attr = screen.Attr(ColourSlot::kEprom);
  plat::Screen& s = screen.Screen();
  const plat::CursorState savedCursor = s.Cursor();
  {
    tui::PopupStyle style;
    style.frameAttr = screen.Attr(ColourSlot::kFrame);
    style.headerAttr = attr;
    style.fillAttr = attr;
    tui::PopupWindow window(s, kEpromRect, " Personality EPROM ", style);
    DrawGrid(window, machine, attr);
    s.ShowCursor();
    int bit = 0;
    for (;;) {
      window.Write(10, 21, Hex2(bit), attr);
      s.SetCursor(window.Inner().top + BitRow(bit) - 1, window.Inner().left + BitCol(bit) - 1);
      const Key key = NextKey(screen, keyboard);
      if (key == keys::kEsc) break;
      auto& byte = machine.PersonalityImage[static_cast<std::size_t>(bit)];
      if (EditBit(byte, key))
        DrawBit(window, machine, bit, attr);
      else
        bit = MovedBit(bit, key);
    }
  }
  s.SetCursor(savedCursor.row, savedCursor.col);
  // PECSR shows the selected bit of the image: select it again so that it
  // reflects the edited bits.
  PokeCell(machine, kPebsr, machine.memory.cells[kPebsr]);
}

}  // namespace zev
