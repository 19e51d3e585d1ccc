/*
 * Lets the user retype the screen colours one slot after another in a popup. Each entry goes
 * through ParseColourEntry straight into the caller's colour set, and the labels are redrawn from
 * that set, so a change is visible before the next prompt. Nothing is buffered, which is why
 * leaving early undoes nothing.
 */
#include "screen/colours_dialog.h"

#include <string>

#include "simcore/cell_value.h"
#include "textui/input_field.h"
#include "textui/popup_window.h"

namespace zev {
namespace {

constexpr std::uint8_t kDialogAttr = 0x0F;
constexpr plat::Rect kDialogRect{5, 5, 75, 23};

void ShowLabels(tui::PopupWindow& window, const ColourSet& colours) {
  for (std::size_t k = 0; k < kColourSlots.size(); ++k)
    window.Write(static_cast<int>(k) + 2, 54, kColourSlots[k].label, colours[k]);
}

void ShowPalette(tui::PopupWindow& window) {
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 16; ++j) {
      // The row gives the high digit and the column the low one: i = 1, j = 15 is $1F, written at
      // row 3, column 47. Stopping at i = 7 keeps the blink bit out of the palette.
      const int value = 16 * i + j;
      window.Write(i + 2, 3 * j + 2, Hex2(value) + " ", static_cast<std::uint8_t>(value));
    }
}

void ShowHelpLines(plat::Screen& screen) {
  screen.WriteAt(20, 7, "Enter number that represents desired color.", kDialogAttr);
  screen.WriteAt(21, 7, "Enter <ESC> to cancel color change, <CR> to leave color as is.",
                 kDialogAttr);
  screen.WriteAt(22, 7, "Number should be entered as shown in hex.", kDialogAttr);
}

}  // namespace

void RunColoursDialog(plat::Screen& screen, plat::Keyboard& keyboard, ColourSet& colours) {
  tui::PopupStyle style;
  style.frameAttr = kDialogAttr;
  style.headerAttr = kDialogAttr;
  style.fillAttr = kDialogAttr;
  tui::PopupWindow window(screen, kDialogRect, " COLORS ", style);
  ShowHelpLines(screen);
  ShowLabels(window, colours);
  ShowPalette(window);
  for (std::size_t k = 0; k < kColourSlots.size(); ++k) {
    // Wipes what the previous prompt and entry left in columns 15 to 49.
    screen.WriteCharsAt(18, 15, std::string(35, ' '));
    tui::InputFieldOptions field;
    field.row = 18;
    field.col = 7;
    field.prompt = std::string(kColourSlots[k].prompt);
    field.width = 4;
    field.maxLength = 4;
    field.promptAttr = kDialogAttr;
    field.fieldAttr = kDialogAttr;
    screen.Flush();
    const tui::InputResult typed = tui::EditLine(screen, keyboard, field, "");
    if (typed.escaped) break;
    // An empty or invalid entry yields no value and leaves the slot unchanged, so plain Enter
    // steps to the next one.
    if (const auto value = ParseColourEntry(typed.text)) colours[k] = *value;
    ShowLabels(window, colours);
  }
  window.Close();
}

}  // namespace zev
