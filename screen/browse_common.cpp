#include <string>

#include "screen/browse_modes.h"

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

void ReportMissingWindow(DebuggerScreen& screen, plat::Key key) {
  DebugWindow& debug = screen.Debug();
  debug.EndOpenLine();
  if (key == plat::keys::F(5))
    debug.WriteLine("The file view window (F5) is not available in this build.");
  else
    debug.WriteLine("The log window (F6) is not available in this build.");
}

plat::Key NextKey(DebuggerScreen& screen, plat::Keyboard& keyboard) {
  screen.Screen().Flush();
  return keyboard.ReadKey();
}

}  // namespace zev
