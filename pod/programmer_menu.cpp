/*
 * Offers the programmer's nine choices either as a framed pick list or as single typed keys, both
 * drawing on one table of texts. An item's number is its place in that table counted from 1 and
 * its first letter is its key, so the order and the first letters have to agree with the code that
 * acts on the number.
 */
#include "pod/programmer_menu.h"

#include <cctype>
#include <string>
#include <vector>

#include "textui/pick_list.h"

namespace zev {
namespace {

constexpr std::array<std::string_view, 9> kItems{
    "P - Program EPROM space from Simulator",
    "L - Load Simulator from program EPROM",
    "B - Blank check EPROM space",
    "V - Verify EPROM space with Simulator",
    "E - pErsonality EPROM programing",
    "U - dUmp personality EPROM to Simulator",
    "M - program MOR byte",
    "R - Read MOR byte into Simulator",
    "Q - Quit",
};

// " 68HC05K Programmer " and the six-character version tag "v:", 225, "2X ".
const std::string kHeader = std::string(" 68HC05K Programmer v:") + static_cast<char>(225) + "2X ";

}  // namespace

const std::array<std::string_view, 9>& ProgrammerMenuItems() { return kItems; }

MenuPick RunScreenMenu(plat::Screen& screen, plat::Keyboard& keyboard, int highlighted) {
  tui::PickListOptions options;
  options.left = 20;
  options.top = 8;
  options.bottom = 24;
  options.width = 42;
  options.header = kHeader;
  options.colours = tui::PickListColours(0x17, 0x1F, 0x70, 0x70, 0x17, 0x1F);
  // Menu numbers start at 1 and the list's rows at 0: blank check, item 3, is row 2, and the
  // results below add the 1 again.
  options.initial = highlighted - 1;
  tui::PickList list(std::vector<std::string>(kItems.begin(), kItems.end()), options);
  list.AddExitKey(plat::Key::Char(kCtrlP));
  const tui::PickResult result = list.Run(screen, keyboard);
  switch (result.outcome) {
    case tui::PickOutcome::kChosen: return {MenuPick::Kind::kItem, result.index + 1};
    // Ctrl-P hands back a row number too, because the session stores it as the next highlight.
    case tui::PickOutcome::kExtraKey: return {MenuPick::Kind::kCtrlP, result.index + 1};
    case tui::PickOutcome::kEmpty: return {MenuPick::Kind::kFailed, 0};
    case tui::PickOutcome::kEscaped: break;
  }
  return {MenuPick::Kind::kEscape, 0};
}

std::optional<MenuPick> PickByKey(int key, int highlighted) {
  if (key == kEscape) return MenuPick{MenuPick::Kind::kEscape, 0};
  if (key == kCtrlP) return MenuPick{MenuPick::Kind::kCtrlP, highlighted};
  if (key == '\r' || key == '\n') return MenuPick{MenuPick::Kind::kItem, highlighted};
  // Either case works: 'u' becomes 'U', found at index 5, which gives item 6.
  const int letter = std::toupper(key);
  for (std::size_t i = 0; i < kItems.size(); ++i)
    if (kItems[i][0] == letter) return MenuPick{MenuPick::Kind::kItem, static_cast<int>(i) + 1};
  return std::nullopt;
}

}  // namespace zev
