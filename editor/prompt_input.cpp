// The prompt-line input field with the editor's own keys, the yes/no
// question and the number prompts.
#include <algorithm>
#include <charconv>

#include "editor/editor.h"
#include "textui/input_field.h"

namespace tarn {
namespace {

using plat::Key;
namespace keys = plat::keys;

struct ExtendedMapping {
  Key key;
  uint8_t control;
};

// Extended keys act as the control key of the same job.
constexpr ExtendedMapping kExtendedKeys[] = {
    {keys::kCtrlLeft, 1},  {keys::kRight, 4}, {keys::kCtrlRight, 6}, {keys::kDel, 7},
    {keys::kHome, 2},      {keys::kEnd, 5},   {keys::kLeft, 19},     {keys::kIns, 22},
    {keys::kCtrlHome, 24}, {keys::kCtrlEnd, 25},
};

// 0 for an extended key that has no job in the field.
uint8_t FieldKey(Key key) {
  if (!key.Extended()) return key.code;
  for (const ExtendedMapping& mapping : kExtendedKeys) {
    if (mapping.key == key) return mapping.control;
  }
  return 0;
}

// The editing keys that move or delete; false for any other key.
bool EditField(tui::FieldState& field, uint8_t key, const std::string& initial) {
  // The cursor is an offset from 0 to size, where size is the place behind the last character.
  // Every case must keep it in that range, as erase throws beyond it.
  const int size = static_cast<int>(field.text.size());
  switch (key) {
    case 1: field.cursor = tui::FieldWordLeft(field.text, field.cursor); break;
    case 2: field.cursor = 0; break;
    case 4: field.cursor = std::min(field.cursor + 1, size); break;
    case 5: field.cursor = size; break;
    case 6: field.cursor = tui::FieldWordRight(field.text, field.cursor); break;
    case 7:
      if (field.cursor < size) field.text.erase(static_cast<std::size_t>(field.cursor), 1);
      break;
    case 8:
    case 127:
      // The cursor moves back first, so the character to its left is the one deleted.
      if (field.cursor > 0) field.text.erase(static_cast<std::size_t>(--field.cursor), 1);
      break;
    case 18: field.text = initial, field.cursor = static_cast<int>(initial.size()); break;
    case 19: field.cursor = std::max(field.cursor - 1, 0); break;
    case 22: field.insert = !field.insert; break;
    case 24: field.text.clear(), field.cursor = 0; break;
    case 25: field.text.erase(static_cast<std::size_t>(field.cursor)); break;
    default: return false;
  }
  return true;
}

// The field's width: the request, cut to what fits beside the prompt.
int FieldWidth(std::string_view prompt, int width) {
  // If the screen has 80 columns, a prompt of 12 characters cuts a request of 80 to 68.
  return std::max(std::min(width, plat::kScreenCols - static_cast<int>(prompt.size())), 3);
}

// Leaves room for the narrowest field, 3 columns, beside even the longest prompt.
std::string_view ShownPrompt(std::string_view prompt) { return prompt.substr(0, plat::kScreenCols - 3); }

}  // namespace

// The number of characters a field accepts is its width less 2, so at least 1. The prompt is
// shortened just as in PromptInput, so both arrive at the same size.
int PromptFieldChars(std::string_view prompt, int width) {
  return FieldWidth(ShownPrompt(prompt), width) - 2;
}

// Runs the field until Enter or Esc. Enter returns the text, which may be empty; Esc returns no
// value and sets AbortRequested, so callers must tell the two apart.
std::optional<std::string> Editor::PromptInput(std::string_view prompt, int width,
                                               const std::string& text) {
  tui::InputFieldOptions options;
  options.row = kPromptRow;
  options.col = 1;
  options.prompt = std::string(ShownPrompt(prompt));
  options.width = FieldWidth(options.prompt, width);
  options.maxLength = PromptFieldChars(prompt, width);
  options.promptAttr = Attr(kPromptLine);
  options.fieldAttr = Attr(kPromptLine);
  options.controlAttr = Attr(kMarkedBlock);
  const std::string initial = text.substr(0, static_cast<std::size_t>(options.maxLength));
  tui::FieldState field;
  field.text = initial;
  field.cursor = static_cast<int>(initial.size());
  // Insert mode is shared by all prompts: taken over here and stored back after each edit.
  field.insert = PromptInsert;
  std::optional<std::string> result;
  for (;;) {
    // Stuffed keys are taken without drawing the field; it appears only when a key has to be
    // waited for.
    if (!StuffedPending()) {
      ClearPromptLine();
      tui::DrawInputField(screen, options, options.maxLength, field);
    }
    // The field's cursor stays where DrawInputField put it while the key is awaited.
    cursorOnPrompt_ = !StuffedPending();
    const uint8_t key = FieldKey(ReadKey());
    cursorOnPrompt_ = false;
    if (key == 0) continue;
    if (key == 27) {
      AbortRequested = true;
      break;
    }
    if (key == 13) {
      result = field.text;
      break;
    }
    if (key == 16) {
      // Both bytes of an extended key are taken: it has no character.
      const plat::Key next = ReadKey();
      if (next.Extended()) continue;
      // Keeps the low five bits, so that a letter after ^P enters its control character: 'A' (65)
      // and 'a' (97) both give 1.
      tui::FieldTypeChar(field, static_cast<uint8_t>(next.code & 31), options.maxLength, true);
    } else if (key >= 28 && key != 127) {
      tui::FieldTypeChar(field, key, options.maxLength, true);
    } else if (!EditField(field, key, initial)) {
      continue;
    }
    // Reached only when the key was typed or did an edit; ignored keys skip it by continue.
    field.touched = true;
    PromptInsert = field.insert;
  }
  PromptInsert = field.insert;
  ClearPromptLine();
  ShowScreen();
  return result;
}

// Waits until one of the answers comes; other keys are ignored. Esc also sets AbortRequested, so
// the caller's command can stop.
YesNo Editor::AskYesNo(std::string_view text) {
  ShowMessage(text);
  for (;;) {
    const plat::Key key = ReadKey();
    // An extended key's code is a scan code and could equal one of the letters below.
    if (key.Extended()) continue;
    const uint8_t code = key.code;
    // 25 and 14 are ^Y and ^N, so an answer also counts with Ctrl held.
    if (code == 'y' || code == 'Y' || code == 25) return ClearPromptLine(), YesNo::kYes;
    if (code == 'n' || code == 'N' || code == 14) return ClearPromptLine(), YesNo::kNo;
    if (code == 27) {
      AbortRequested = true;
      ClearPromptLine();
      return YesNo::kAbort;
    }
  }
}

// A plain number is taken as it stands, a signed one as a distance from value: with value 100, "7"
// gives 7, "+5" gives 105 and "-5" gives 95. An empty answer or a result outside low..high gives
// no value and no message.
std::optional<long> Editor::AskNumber(std::string_view prompt, long value, long low, long high) {
  const std::optional<std::string> answer = PromptInput(prompt, 12, std::to_string(value));
  if (!answer) return std::nullopt;
  std::string_view text = *answer;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // The sign is taken off here because from_chars does not accept a '+'.
  int sign = 0;
  if (text.front() == '+' || text.front() == '-') {
    sign = text.front() == '+' ? 1 : -1;
    text.remove_prefix(1);
  }
  long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Refuses a lone sign, trailing characters, a number too large for long, and a second minus as
  // in "+-5", which from_chars would read as -5.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < 0) {
    ShowError(msg::kInvalidInteger);
    return std::nullopt;
  }
  if (sign > 0) number = value + number;
  if (sign < 0) number = number > 0 ? value - number : value;
  if (number < low || number > high) return std::nullopt;
  return number;
}

}  // namespace tarn
