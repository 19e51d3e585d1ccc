#pragma once
// The modal views the function keys open from the prompt: code browse (F2),
// memory browse (F3), the personality EPROM editor (F4) and trace browse
// (F7). Each draws its first view, then follows the keys until it is left;
// a mode left with another mode's key pushes that key back, so that the
// prompt opens the next mode at once.

#include <cstdint>
#include <string>

#include "platform/keyboard.h"
#include "screen/debugger_screen.h"

namespace zev {

// The hint on the last CODE row during code and trace browse: the leaving
// key and the arrow characters of the PC set.
std::string KeyHintLine(bool fullTrace);

void CodeBrowse(DebuggerScreen& screen, plat::Keyboard& keyboard);
void MemoryBrowse(DebuggerScreen& screen, plat::Keyboard& keyboard);
void TraceBrowse(DebuggerScreen& screen, plat::Keyboard& keyboard);
void PersonalityEditor(DebuggerScreen& screen, plat::Keyboard& keyboard);

// F5 opens the file view, F6 the log window; both return here.
void OpenFileOrLogWindow(DebuggerScreen& screen, plat::Keyboard& keyboard, plat::Key key);

// Shows the screen, then waits for the next key.
plat::Key NextKey(DebuggerScreen& screen, plat::Keyboard& keyboard);

}  // namespace zev
