/*
 * Edits one line of text in place on the screen. EditLine loops over drawing the field, reading a
 * key and applying it, with the text, cursor, scroll position and insert mode kept in one
 * FieldState. EditKey gets each key first, and what it does not handle goes to FieldTypeChar if it
 * is a printable character. The cursor stays between 0 and the text length, which the erasing and
 * inserting code relies on.
 */
#include "textui/input_field.h"

#include <algorithm>

namespace tui {
namespace {

using plat::Key;
namespace keys = plat::keys;

// Only a blank separates words, so "a,b" is one word.
bool IsWordChar(char c) { return c != ' '; }

}  // namespace

// Skips blanks, then the word before them: in "mov a,b" the cursor goes from 7 to 4, then to 0.
int FieldWordLeft(const std::string& text, int cursor) {
  while (cursor > 0 && !IsWordChar(text[cursor - 1])) --cursor;
  while (cursor > 0 && IsWordChar(text[cursor - 1])) --cursor;
  return cursor;
}

// Lands on the start of the next word, or at the end of the text: in "mov a,b" from 0 to 4, then
// to 7.
int FieldWordRight(const std::string& text, int cursor) {
  int size = static_cast<int>(text.size());
  while (cursor < size && IsWordChar(text[cursor])) ++cursor;
  while (cursor < size && !IsWordChar(text[cursor])) ++cursor;
  return cursor;
}

namespace {

// The editing keys; false when the key is not one of them.
bool EditKey(FieldState& field, Key key) {
  int size = static_cast<int>(field.text.size());
  if (key == keys::kLeft) {
    field.cursor = std::max(field.cursor - 1, 0);
  } else if (key == keys::kRight) {
    field.cursor = std::min(field.cursor + 1, size);
  } else if (key == keys::kCtrlLeft) {
    field.cursor = FieldWordLeft(field.text, field.cursor);
  } else if (key == keys::kCtrlRight) {
    field.cursor = FieldWordRight(field.text, field.cursor);
  } else if (key == keys::kHome) {
    field.cursor = 0;
  } else if (key == keys::kEnd) {
    field.cursor = size;
  } else if (key == keys::kIns) {
    field.insert = !field.insert;
  } else if (key == keys::kDel) {
    if (field.cursor < size) field.text.erase(static_cast<std::size_t>(field.cursor), 1);
  } else if (key == keys::kBackspace || key == plat::Key::Char(127)) {
    if (field.cursor > 0) field.text.erase(static_cast<std::size_t>(--field.cursor), 1);
  } else if (key == keys::Ctrl('Y')) {
    field.text.clear();
    field.cursor = 0;
  } else {
    return false;
  }
  // True even when the key changed nothing, such as Left at column 0. EditLine then marks the
  // field touched, and the next character no longer clears the initial text.
  return true;
}

}  // namespace

void FieldTypeChar(FieldState& field, uint8_t ch, int maxLength, bool clearOnFirst) {
  // The caller has to set touched after this call; otherwise the next character would clear the
  // text again.
  if (clearOnFirst && !field.touched) {
    field.text.clear();
    field.cursor = 0;
  }
  std::size_t at = static_cast<std::size_t>(field.cursor);
  if (field.insert || at >= field.text.size()) {
    // A full field drops the character and leaves the cursor alone. Overtyping does not lengthen
    // the text, so it still works at full length.
    if (static_cast<int>(field.text.size()) >= maxLength) return;
    field.text.insert(at, 1, static_cast<char>(ch));
  } else {
    field.text[at] = static_cast<char>(ch);
  }
  ++field.cursor;
}

void DrawInputField(plat::Screen& screen, const InputFieldOptions& options, int maxLength,
                    FieldState& field) {
  int fieldCol = options.col + static_cast<int>(options.prompt.size());
  int width = std::max(options.width, 1);
  // Keep the cursor inside the visible part; a text that always fits never
  // scrolls, the cursor may then rest just past the field.
  if (maxLength <= width) {
    field.scroll = 0;
  } else {
    if (field.cursor < field.scroll) field.scroll = field.cursor;
    // With a width of 10 and the cursor at 10, scroll becomes 1 and the cursor stands in the last
    // column.
    if (field.cursor >= field.scroll + width) field.scroll = field.cursor - width + 1;
  }
  std::string shown = field.text.substr(std::min<std::size_t>(field.scroll, field.text.size()));
  // Padding to the full width wipes what a longer text left behind.
  shown.resize(static_cast<std::size_t>(width), ' ');
  screen.WriteAt(options.row, options.col, options.prompt, options.promptAttr);
  screen.WriteAt(options.row, fieldCol, shown, options.fieldAttr);
  for (int i = 0; i < width; ++i) {
    uint8_t ch = static_cast<uint8_t>(shown[static_cast<std::size_t>(i)]);
    if (ch >= 32) continue;
    // Control characters appear as the letter 64 higher in their own colour: code 1 as "A".
    screen.WriteAt(options.row, fieldCol + i, std::string(1, static_cast<char>(ch + 64)),
                   options.controlAttr);
  }
  screen.SetCursor(options.row, fieldCol + field.cursor - field.scroll);
  screen.SetCursorShape(field.insert ? plat::CursorShape::kUnderline : plat::CursorShape::kBlock);
  screen.Flush();
}

InputResult EditLine(plat::Screen& screen, plat::Keyboard& keyboard,
                     const InputFieldOptions& options, const std::string& initial) {
  int maxLength = options.maxLength > 0 ? options.maxLength : std::max(options.width, 1);
  FieldState field;
  field.text = initial.substr(0, static_cast<std::size_t>(maxLength));
  field.cursor = static_cast<int>(field.text.size());
  plat::CursorState savedCursor = screen.Cursor();
  screen.ShowCursor();
  // Esc returns this value, with the initial text whole even where the field had cut it to
  // maxLength.
  InputResult result{true, initial};
  for (;;) {
    DrawInputField(screen, options, maxLength, field);
    Key key = keyboard.ReadKey();
    if (key == keys::kEsc) break;
    if (key == keys::kEnter) {
      result = InputResult{false, field.text};
      break;
    }
    if (EditKey(field, key)) {
      field.touched = true;
    } else if (!key.Extended() && key.code >= 32 && key.code != 127) {
      FieldTypeChar(field, key.code, maxLength, options.clearOnFirstChar);
      field.touched = true;
    }
  }
  // Shape, visibility and position go back to what they were before the field took over the
  // cursor.
  screen.SetCursorShape(savedCursor.shape);
  if (savedCursor.visible) {
    screen.ShowCursor();
  } else {
    screen.HideCursor();
  }
  screen.SetCursor(savedCursor.row, savedCursor.col);
  return result;
}

}  // namespace tui
