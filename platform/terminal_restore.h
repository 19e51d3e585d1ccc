// Putting the terminal back when the program ends in a way that skips the
// normal close: a fatal signal or a crash. Process-wide, as the terminal is.
#pragma once

#include <string>

struct termios;

namespace plat {

// Remembers the terminal settings and the byte sequence that resets the
// screen (attributes, cursor, normal screen), and installs handlers for
// SIGINT, SIGTERM, SIGHUP and the crash signals that restore both and then
// let the signal take its usual course. Also catches SIGWINCH.
void InstallRestoreHandlers(const termios& saved, const std::string& resetBytes);
void RemoveRestoreHandlers();
// Work done first on a fatal signal, whether a terminal is being restored
// or not: putting back a serial line. The hook must be async-signal-safe.
// Installs the handlers when they are not in place; they stay while the
// terminal or the hook needs them (nullptr clears the hook).
void SetEndingSignalHook(void (*hook)());
// While a child program has the terminal, the handlers leave it alone.
void SetRestoreActive(bool active);

// True once since the last call when the terminal changed size.
bool TakeResizeFlag();

}  // namespace plat
