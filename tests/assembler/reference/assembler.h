#pragma once
// Entry point of the two-pass 68HC05K assembler: one call assembles the
// main source (read through a LineSource) with its INCLUDE files (read
// through an IncludeOpener) and writes the object, listing and debug map
// through an OutputOpener.

#include <string>
#include <vector>

#include "tests/assembler/reference/assembly_output.h"
#include "tests/assembler/reference/assembly_progress.h"
#include "tests/assembler/reference/include_files.h"
#include "tests/assembler/reference/line_source.h"

namespace tarn_reference {

struct AssemblerOptions {
  bool listing = true;
  bool object = true;
  bool map = true;
  char objectKind = 's';       // 'h' Intel HEX, anything else S-records
  bool cycles = false;         // cycle column in the listing
  bool macrosShown = false;    // list macro expansion lines (and map them)
  bool includesShown = false;  // list lines read from INCLUDE files
};

enum AssemblyStatus : int { kAssemblyOk = 0, kAssemblyError = 1, kAssemblyAborted = 2 };

struct AssemblyResult {
  int status = kAssemblyOk;
  bool inMainSource = true;  // error in the editor text, or aborted
  std::string fileName;      // the INCLUDE file as opened, when not in the main source
  long line = 0;             // line of the failing line within its file
  std::string message;       // complete message, "" on success
  // Plain console lines for the caller to print, such as a failed close of
  // the object file ("Warning : problem with object file - check disk space").
  std::vector<std::string> warnings;
};

// sourceName names the outputs (same folder and base name) and, stripped
// of its folder, is file 1 of the debug map. Files are reached only through
// the openers: the outputs through outputOpener, INCLUDE files through
// includeOpener.
AssemblyResult Assemble(const std::string& sourceName, const AssemblerOptions& options,
                        LineSource& lineSource, OutputOpener& outputOpener,
                        AssemblyProgress& progress, IncludeOpener& includeOpener);

}  // namespace tarn_reference
