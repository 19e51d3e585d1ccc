#pragma once
// Start-up of the workbench: the file to open first, and the banner.

#include <string>
#include <vector>

#include "workbench/shell.h"

namespace tarn {

inline constexpr char kDefaultStartName[] = "Noname.asm";

// True when name exists (of any kind) or a file of that name can be made.
// The test creates it exclusively and deletes it at once, so an existing
// file is never touched.
bool ExistsOrCanCreate(const std::string& name);

// The start name for a command-line argument: the name itself when it
// exists or can be created, else "" (the editor then opens Noname.asm).
std::string StartNameFor(const std::string& argument);

// The name as short as it can be said from the current folder (relative
// when the file lies below it), for the editor's 64-character file prompts.
std::string NameFromHere(const std::string& path);

// The keys the main loop feeds the editor to open the start name in the
// first window: the add-window keys, the name (none when it holds a
// wildcard; Noname.asm when empty) and a carriage return.
std::string OpeningKeys(const std::string& addWindowKeys, const std::string& startName);

// The banner in the middle of the screen, at least 1.5 seconds and then
// until a key; the menu and the start values of the settings are made
// meanwhile by the caller.
void ShowBanner(Shell& shell);

}  // namespace tarn
