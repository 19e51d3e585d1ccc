#pragma once
// The COLORS dialog: the palette of attributes $00-$7F, the eleven slots
// beside it in their own colours, and one prompt per slot.

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "screen/colour_slots.h"

namespace zev {

// Edits `colours` in place. Esc ends the prompts; slots already changed
// keep their new values.
void RunColoursDialog(plat::Screen& screen, plat::Keyboard& keyboard, ColourSet& colours);

}  // namespace zev
