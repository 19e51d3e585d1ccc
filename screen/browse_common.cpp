/*
 * Serves the browse modes with what they share: a key hint padded to the CODE window's width, the
 * way into the F5 and F6 windows, and the wait for a key, which flushes first so that the last
 * drawing is visible.
 */
#include <string>

#include "screen/browse_modes.h"
#include "screen/file_view.h"
#include "screen/log_window.h"

namespace zev {

std::string KeyHintLine(bool fullTrace) {
  std::string hint(fullTrace ? 7 : 8, ' ');
  hint += "<Fx>,";
  for (char arrow : {'\x18', '\x19', '\x1A', '\x1B'}) {
    hint += arrow;
    hint += ',';
  }
  hint += " home, pgdn, pgup";
  hint.resize(kCodeWidth, ' ');
  return hint;
}

void OpenFileOrLogWindow(DebuggerScreen& screen, plat::Keyboard& keyboard, plat::Key key) {
  const std::uint8_t highlight = screen.Attr(ColourSlot::kHighlight);
  if (key == plat::keys::F(5)) {
    if (FileView* files = screen.Files()) files->Run(screen.Screen(), keyboard, highlight);
    return;
  }
  LogWindow* log = screen.Log();
  if (log == nullptr) return;
  const std::string error = log->Run(screen.Screen(), keyboard, highlight);
  // The error gets a row of its own, even when a line stands open in the DEBUG window.
  if (!error.empty()) {
    screen.Debug().EndOpenLine();
    screen.Debug().WriteLine(error);
  }
}

plat::Key NextKey(DebuggerScreen& screen, plat::Keyboard& keyboard) {
  screen.Screen().Flush();
  return keyboard.ReadKey();
}

}  // namespace zev
