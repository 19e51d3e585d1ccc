#pragma once
// F1: the help index over tarn05k.hlp and its topic pages; the directory
// picker of the File menu.

#include <string>

#include "workbench/shell.h"

namespace tarn {

inline constexpr char kHelpFileName[] = "tarn05k.hlp";
inline constexpr char kHelpProblem[] = "problem with help file - hit any key ...";

// Where tarn05k.hlp is found: the current folder, next to tarn05k, then
// the installed share folder; "" when nowhere.
std::string FindWorkbenchHelp(const std::string& programDir);

void Help(Shell& shell);

// The mask field, then the file list; a chosen file becomes the start name
// once the current window has closed. Returns whether a file was chosen.
bool DirectoryPicker(Shell& shell);

}  // namespace tarn
