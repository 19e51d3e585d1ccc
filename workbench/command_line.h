#pragma once
// The tarn05k command line: the batch assembly options, --help and
// --version. Parsing only; running is in batch_assemble.h.

#include <string>
#include <vector>

#include "assembler/assembler.h"

namespace tarn {

enum class CommandKind { kUsage, kHelp, kVersion, kAssemble, kOpenEditor, kInvalid };

struct ParsedCommand {
  CommandKind kind = CommandKind::kUsage;
  std::string file;          // --assemble FILE, or the file for the editor
  AssemblerOptions options;  // the workbench's start settings unless changed
  std::string error;         // what was wrong, for kInvalid
};

ParsedCommand ParseCommandLine(const std::vector<std::string>& args);

// The text of --help (and of a bare "tarn05k").
std::string UsageText();

}  // namespace tarn
