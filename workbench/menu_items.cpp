/*
 * Builds the menu bar and steps the settings that can be changed from it. One table joins each
 * setting's menu code to a getter, a setter and the ordered values with their texts. ItemText goes
 * through the getter to find the text to show, and StepSetting goes through the setter to store
 * the value that follows; both look the row up by code. The settings belong to the caller and are
 * passed in each time, so no state is kept here between calls.
 */
#include "workbench/menu_items.h"

#include <array>
#include <span>

namespace tarn {
namespace {

// One value of a setting and the item text that shows it.
struct SettingValue {
  int value;
  const char* text;
};

// A setting item: its values in the order a choice steps through them.
struct SettingItem {
  int code;
  // Bool, char and int settings all travel as int, so one search in CycleIndex serves every row;
  // the setter converts back to the field's own type.
  int (*get)(const WorkbenchSettings&);
  void (*set)(WorkbenchSettings&, int);
  // Must not be empty: ItemText and SettingMenuItem read the first entry, and StepSetting takes a
  // remainder by the size. It is a view, so the array behind it has to outlive the table.
  std::span<const SettingValue> cycle;
  bool line;  // a serial line setting
};

// The values are the objectKind letters, with 0 for no file. A choice steps from off to .hex to
// .s19 and then back to off.
constexpr SettingValue kObject[] = {
    {0, " Object      off   "}, {'h', " Object     .hex   "}, {'s', " Object     .s19   "}};
constexpr SettingValue kListing[] = {{1, " Listing      on   "}, {0, " Listing     off   "}};
constexpr SettingValue kMap[] = {{1, " Debug map    on   "}, {0, " Debug map   off   "}};
constexpr SettingValue kCycles[] = {{1, " Cycle cntr   on   "}, {0, " Cycle cntr  off   "}};
constexpr SettingValue kMacros[] = {{1, " Macros     view   "}, {0, " Macros     hide   "}};
constexpr SettingValue kIncludes[] = {{1, " Includes   view   "}, {0, " Includes   hide   "}};
constexpr SettingValue kComm[] = {{1, " Comm      1  "}, {2, " Comm      2  "}};
// The value is the real rate even where the text shortens it: " Baud    19.2 " stands for 19200.
constexpr SettingValue kBaud[] = {
    {110, " Baud     110 "},   {150, " Baud     150 "},   {300, " Baud     300 "},
    {600, " Baud     600 "},   {1200, " Baud    1200 "},  {2400, " Baud    2400 "},
    {4800, " Baud    4800 "},  {9600, " Baud    9600 "},  {19200, " Baud    19.2 "}};
constexpr SettingValue kParity[] = {
    {'N', " Parity    N  "}, {'E', " Parity    E  "}, {'O', " Parity    O  "}};
constexpr SettingValue kLength[] = {{7, " Length    7  "}, {8, " Length    8  "}};
constexpr SettingValue kStop[] = {{1, " Stop      1  "}, {2, " Stop      2  "}};

using Settings = WorkbenchSettings;

// The object setting is one of three: no file, Intel HEX or S-records.
int ObjectValue(const Settings& s) {
  if (!s.assembler.object) return 0;
  // Any kind other than 'h' reads as 's', so the result is one of the three values in kObject.
  return s.assembler.objectKind == 'h' ? 'h' : 's';
}
void SetObject(Settings& s, int v) {
  s.assembler.object = v != 0;
  // Switching the file off leaves objectKind untouched; writing 0 there would lose the kind.
  if (v != 0) s.assembler.objectKind = static_cast<char>(v);
}

// The lambdas capture nothing, which lets them convert to the plain function pointers in
// SettingItem. A new setting needs a row here as well as its entry in BuildMenu.
const SettingItem kSettings[] = {
    {kMenuObject, ObjectValue, SetObject, kObject, false},
    {kMenuListing, [](const Settings& s) { return int{s.assembler.listing}; },
     [](Settings& s, int v) { s.assembler.listing = v != 0; }, kListing, false},
    {kMenuDebugMap, [](const Settings& s) { return int{s.assembler.map}; },
     [](Settings& s, int v) { s.assembler.map = v != 0; }, kMap, false},
    {kMenuCycles, [](const Settings& s) { return int{s.assembler.cycles}; },
     [](Settings& s, int v) { s.assembler.cycles = v != 0; }, kCycles, false},
    {kMenuMacros, [](const Settings& s) { return int{s.assembler.macrosShown}; },
     [](Settings& s, int v) { s.assembler.macrosShown = v != 0; }, kMacros, false},
    {kMenuIncludes, [](const Settings& s) { return int{s.assembler.includesShown}; },
     [](Settings& s, int v) { s.assembler.includesShown = v != 0; }, kIncludes, false},
    {kMenuComm, [](const Settings& s) { return s.line.port; },
     [](Settings& s, int v) { s.line.port = v; }, kComm, true},
    {kMenuBaud, [](const Settings& s) { return s.line.baud; },
     [](Settings& s, int v) { s.line.baud = v; }, kBaud, true},
    {kMenuParity, [](const Settings& s) { return int{s.line.parity}; },
     [](Settings& s, int v) { s.line.parity = static_cast<char>(v); }, kParity, true},
    {kMenuLength, [](const Settings& s) { return s.line.dataBits; },
     [](Settings& s, int v) { s.line.dataBits = v; }, kLength, true},
    {kMenuStop, [](const Settings& s) { return s.line.stopBits; },
     [](Settings& s, int v) { s.line.stopBits = v; }, kStop, true},
};

// Null means that the code has no row in the table; the public functions below use this to tell
// settings from other menu items.
const SettingItem* FindSetting(int code) {
  for (const SettingItem& item : kSettings) {
    if (item.code == code) return &item;
  }
  return nullptr;
}

// The place of the current value in the cycle; -1 for a value the menu
// does not offer (the next choice then starts the cycle).
int CycleIndex(const SettingItem& item, const WorkbenchSettings& settings) {
  const int value = item.get(settings);
  for (std::size_t i = 0; i < item.cycle.size(); ++i) {
    if (item.cycle[i].value == value) return static_cast<int>(i);
  }
  return -1;
}

tui::MenuItem Item(const char* text, int code, const char* help) {
  return tui::MenuItem{text, code, help, -1};
}

// A setting item: its text comes from ItemText; the fixed text only sizes
// the box before the first draw.
tui::MenuItem SettingMenuItem(int code, const char* help) {
  // The pointer is used without a test, so the code must have a row in kSettings. The codes
  // BuildMenu passes all have one.
  const SettingItem* item = FindSetting(code);
  return tui::MenuItem{item->cycle.front().text, code, help, -1};
}

}  // namespace

// Takes no settings, so each setting item starts with the first text of its cycle: the object item
// says off here even when S-records are chosen, until ItemText supplies the current text. Edit and
// Help are given no submenu.
std::vector<tui::BarItem> BuildMenu() {
  tui::BarItem edit{Item("Edit", kMenuEdit, "Return to the editor"), 4, {}};
  tui::BarItem file{Item("File", kMenuFile, "Various file utilities"), 17, {}};
  file.sub = tui::SubMenu{16, 19, 0,
                          {Item("Load      F3", kMenuLoad, "Load a new file into the current window"),
                           Item("Save      F2", kMenuSave, "Save the file in the current window"),
                           Item("Directory", kMenuDirectory, "Show a listing of the current directory"),
                           Item("Quit   Alt-X", kMenuQuit, "Exit TARN")}};
  tui::BarItem assemble{Item("Assemble", kMenuAssembleBar, "Define various assembler parameters"), 32, {}};
  assemble.sub = tui::SubMenu{
      31, 17, 21,
      {Item("Assemble     F4", kMenuAssemble, "Assemble the file in the current window"),
       SettingMenuItem(kMenuObject, "Choose object code output"),
       SettingMenuItem(kMenuListing, "Turn .lst file generation on or off"),
       SettingMenuItem(kMenuDebugMap, "Turn .map file generation on or off"),
       SettingMenuItem(kMenuCycles, "Turn cycle counter information on or off"),
       SettingMenuItem(kMenuMacros, "Expand macros in .lst file or not"),
       SettingMenuItem(kMenuIncludes, "Expand include files in .lst file or not")}};
  tui::BarItem communicate{
      Item("Communicate", kMenuCommunicate, "Define various communications parameters"), 52, {}};
  communicate.sub = tui::SubMenu{48, 18, 0,
                                 {SettingMenuItem(kMenuComm, "Set which DOS comm port to use"),
                                  SettingMenuItem(kMenuBaud, "Set the baud rate"),
                                  SettingMenuItem(kMenuParity, "Set the parity"),
                                  SettingMenuItem(kMenuLength, "Set the number of data bits"),
                                  SettingMenuItem(kMenuStop, "Set the number of stop bits")}};
  tui::BarItem help{Item("Help", kMenuHelp, "Bring up the help system"), 74, {}};
  return {edit, file, assemble, communicate, help};
}

std::optional<std::string> ItemText(int code, const WorkbenchSettings& settings) {
  const SettingItem* item = FindSetting(code);
  if (item == nullptr) return std::nullopt;
  const int index = CycleIndex(*item, settings);
  // A value outside the cycle is shown as the first entry, which is also the one the next step
  // stores: a baud of 38400 reads as 110, and choosing the item then sets 110.
  return std::string(item->cycle[static_cast<std::size_t>(index < 0 ? 0 : index)].text);
}

bool StepSetting(int code, WorkbenchSettings& settings) {
  const SettingItem* item = FindSetting(code);
  if (item == nullptr) return false;
  // The remainder wraps the last value to the first: parity O has index 2, and (2 + 1) % 3 = 0
  // selects N. An unlisted value has index -1, so (-1 + 1) gives 0 and the cycle starts at its
  // first entry.
  const int next = (CycleIndex(*item, settings) + 1) % static_cast<int>(item->cycle.size());
  item->set(settings, item->cycle[static_cast<std::size_t>(next)].value);
  return true;
}

bool IsLineSetting(int code) {
  const SettingItem* item = FindSetting(code);
  // The null test comes first, so a code that is no setting at all simply gives false.
  return item != nullptr && item->line;
}

}  // namespace tarn
