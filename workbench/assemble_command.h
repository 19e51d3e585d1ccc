#pragma once
// F4: assembles the current window's text in the ASSEMBLE window and, after
// an error, brings the user to the failing line (opening the INCLUDE file
// in a new window when the error lies there).

#include "assembler/assembly_output.h"
#include "assembler/include_files.h"
#include "workbench/shell.h"

namespace tarn {

inline constexpr char kOneWindowMessage[] =
    "Only one window may be open during assembly ... hit any key";

// Writes the outputs next to the source and reads INCLUDE files from disk.
void AssembleCurrentWindow(Shell& shell);

// The same with the outputs and INCLUDE files served by the given openers.
void AssembleCurrentWindow(Shell& shell, OutputOpener& outputs, IncludeOpener& includes);

}  // namespace tarn
