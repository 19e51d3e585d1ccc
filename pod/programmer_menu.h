// The programmer's menu: nine items in a framed pick list on the screen,
// or one key per choice where there is no screen.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "pod/programmer_console.h"

namespace zev {

inline constexpr int kMenuQuit = 9;
inline constexpr int kCtrlP = 16;
inline constexpr int kEscape = 27;

// The item texts, in menu order.
const std::array<std::string_view, 9>& ProgrammerMenuItems();

// The pick list at columns 20-61, rows 8-24; Ctrl-P ends it as an extra key.
MenuPick RunScreenMenu(plat::Screen& screen, plat::Keyboard& keyboard, int highlighted);

// A key typed where the menu has no screen: an item's letter picks it,
// Enter the highlighted item, Esc leaves, Ctrl-P runs the three
// programming steps. Nothing for a key that means nothing here.
std::optional<MenuPick> PickByKey(int key, int highlighted);

}  // namespace zev
