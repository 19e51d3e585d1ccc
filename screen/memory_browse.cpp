// Memory browse (F3): moves the MEMORY window through the address space.
#include <array>

#include "screen/browse_modes.h"

namespace zev {
namespace {

using plat::Key;
namespace keys = plat::keys;

struct MemoryMove {
  Key key;
  int delta;
};

constexpr std::array<MemoryMove, 4> kMoves{{
    {keys::kUp, -16},
    {keys::kDown, 16},
    {keys::kPgUp, -64},
    {keys::kPgDn, 64},
}};

// The new window start for a key, or -1 when the key moves nothing.
int MovedStart(int start, Key key) {
  if (key == keys::kHome) return 0;
  // The last start without a wrap: the 64 bytes shown run from $3C0 to $3FF.
  if (key == keys::kEnd) return 0x3C0;
  // Adding kMemorySize first keeps the left side of % from going negative: Up from 0 gives
  // kMemorySize - 16. A result is thus never -1, which stays free to mean "no move".
  for (const MemoryMove& move : kMoves)
    if (move.key == key) return (start + move.delta + kMemorySize) % kMemorySize;
  return -1;
}

}  // namespace

void MemoryBrowse(DebuggerScreen& screen, plat::Keyboard& keyboard) {
  Machine& machine = screen.Context().machine;
  screen.MarkTitle(ScreenTitle::kMemory, true);
  screen.MarkTitle(ScreenTitle::kDebug, false);
  screen.Screen().HideCursor();
  for (;;) {
    const Key key = NextKey(screen, keyboard);
    if (!key.Extended()) continue;
    if (key == keys::F(1)) break;
    // The key goes back to the keyboard, so that the prompt reads it next and opens the mode it
    // stands for.
    if (key == keys::F(2) || key == keys::F(4)) {
      keyboard.PushKey(key);
      break;
    }
    if (key == keys::F(5) || key == keys::F(6)) {
      OpenFileOrLogWindow(screen, keyboard, key);
      continue;
    }
    const int start = MovedStart(machine.MemoryWindowStart, key);
    if (start < 0) continue;
    // Stored before the refresh, since RefreshMemoryWindow takes its row addresses from the
    // machine and not from an argument.
    machine.MemoryWindowStart = static_cast<std::uint16_t>(start);
    screen.RefreshMemoryWindow();
  }
  screen.MarkTitle(ScreenTitle::kMemory, false);
  screen.MarkTitle(ScreenTitle::kDebug, true);
  screen.Screen().ShowCursor();
}

}  // namespace zev
