// The one-line input field: an optional prompt, then a field of a given
// width holding the text; Enter accepts, Esc abandons.
#pragma once

#include <cstdint>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace tui {

struct InputFieldOptions {
  int row = 1;                // absolute position of the prompt
  int col = 1;
  std::string prompt;         // written first; the field follows it
  int width = 20;             // visible field width
  int maxLength = 0;          // longest text; 0: the width
  uint8_t promptAttr = 0x0F;
  uint8_t fieldAttr = 0x0F;
  // Control characters in the text (an initial text may hold them) show as
  // their letter (code + 64) in this attribute.
  uint8_t controlAttr = 0x07;
  // The first typed character replaces the initial text instead of adding
  // to it (editing keys keep it).
  bool clearOnFirstChar = true;
};

struct InputResult {
  bool escaped = false;  // left with Esc: text is the initial text
  std::string text;
};

// The text, cursor and mode of a field, for callers that bring a key map
// of their own and draw with DrawInputField.
struct FieldState {
  std::string text;
  int cursor = 0;     // index into text, 0..size
  int scroll = 0;     // first character shown
  bool insert = true;
  bool touched = false;
};

// Word moves over blank-separated words.
int FieldWordLeft(const std::string& text, int cursor);
int FieldWordRight(const std::string& text, int cursor);
// Inserts (or overwrites) ch at the cursor, clearing the initial text
// first when clearOnFirst and nothing was typed yet.
void FieldTypeChar(FieldState& field, uint8_t ch, int maxLength, bool clearOnFirst);
// Draws the prompt and the field and places the cursor (shown on Flush).
void DrawInputField(plat::Screen& screen, const InputFieldOptions& options, int maxLength,
                    FieldState& field);

// Keys: characters insert (or overwrite after Ins), Left/Right,
// Ctrl-Left/Ctrl-Right by words, Home/End, BS (and Ctrl-BS) and Del, Ctrl-Y
// clears the field, Enter accepts, Esc abandons. The field scrolls only when
// the longest text is wider than the field; a full field keeps its first
// character in sight with the cursor just after it. Restores the cursor's
// shape and visibility.
InputResult EditLine(plat::Screen& screen, plat::Keyboard& keyboard,
                     const InputFieldOptions& options, const std::string& initial);

}  // namespace tui
