// The directory picker: the files of a folder matching a mask, and its
// sub-folders, in a pick list; Enter on a folder walks into it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "textui/colours.h"

namespace tui {

// Wildcard match of a file name: '*' any run of characters, '?' any one.
// Letters match in either case, so "*.asm" also finds "PROG.ASM". A name
// without a dot counts as having an empty extension, so "*.*" matches every
// name and "*." the names without one.
bool MatchesMask(std::string_view name, std::string_view mask);

struct DirEntry {
  std::string name;   // as on disk
  bool folder = false;
};

// The sub-folders (".." first unless folder is the root) and then the files
// of folder that match mask, each group sorted by name. Hidden names (a
// leading dot) are left out unless the mask starts with a dot. Unreadable
// folders give an empty list.
std::vector<DirEntry> ListFolder(const std::string& folder, std::string_view mask);

struct DirPickerOptions {
  int left = 1;
  int top = 3;
  int bottom = 15;
  int columns = 1;
  int width = 0;     // 0: wide enough for the entries
  Colours colours = kDefaultColours;
};

enum class DirPickStatus {
  kChosen,     // name holds the chosen file
  kEscaped,    // the user left with Esc
  kBadFolder,  // the mask's folder does not exist
};

struct DirPickResult {
  DirPickStatus status = DirPickStatus::kEscaped;
  std::string name;  // the mask's folder part joined with the chosen file
};

// mask is a file mask with an optional folder part ("src/*.asm"); a mask
// naming a folder lists everything in it. The header shows the folder and
// mask being listed.
DirPickResult PickFileName(plat::Screen& screen, plat::Keyboard& keyboard,
                           const std::string& mask, const DirPickerOptions& options = {});

}  // namespace tui
