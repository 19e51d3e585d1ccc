#pragma once
// The workbench's pull-down menu as data: every item with its code, text
// and help line, and the setting items whose texts show the current values
// and whose choice steps the value round its cycle.

#include <optional>
#include <string>
#include <vector>

#include "textui/menu.h"
#include "workbench/settings.h"

namespace tarn {

// Item codes.
enum MenuCode : int {
  kMenuEdit = 1,
  kMenuFile = 2,
  kMenuAssembleBar = 3,
  kMenuMacros = 4,
  kMenuHelp = 5,
  kMenuLoad = 6,
  kMenuSave = 7,
  kMenuDirectory = 9,
  kMenuIncludes = 11,
  kMenuCommunicate = 12,
  kMenuComm = 13,
  kMenuAssemble = 14,
  kMenuObject = 15,
  kMenuListing = 16,
  kMenuBaud = 17,
  kMenuParity = 18,
  kMenuLength = 19,
  kMenuStop = 20,
  kMenuQuit = 25,
  kMenuCycles = 26,
  kMenuDebugMap = 27,
};

// The main bar with its three sub-menus.
std::vector<tui::BarItem> BuildMenu();

// The text of a setting item for the current settings; nullopt for an item
// with a fixed text.
std::optional<std::string> ItemText(int code, const WorkbenchSettings& settings);

// Steps a setting item to its next value; false when code is not a setting.
bool StepSetting(int code, WorkbenchSettings& settings);

// Whether the item changes the serial line (the open port is reopened).
bool IsLineSetting(int code);

}  // namespace tarn
