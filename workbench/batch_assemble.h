#pragma once
// tarn05k without a screen: one assembly of a file from disk with the
// outputs written next to it, for Makefiles, CI jobs and scripts.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "assembler/listing_writer.h"
#include "workbench/command_line.h"

namespace tarn {

struct BatchSettings {
  std::function<ListingClockTime()> clock;  // the listing's date and time
  int tabWidth = 8;                         // the editor's tab size
};

// The settings of a real run: the local clock, or SOURCE_DATE_EPOCH (UTC)
// when the environment sets it, for listings that do not change by date.
BatchSettings DefaultBatchSettings();

// SOURCE_DATE_EPOCH as a date and time; none when it is not a valid number.
std::optional<ListingClockTime> ClockFromEpochText(const char* text);

// Assembles file and returns the exit code: 0 done; 1 for an assembly error
// (one "NAME:LINE: MESSAGE" line on err) or a file that cannot be read.
int RunBatchAssembly(const std::string& file, const AssemblerOptions& options,
                     const BatchSettings& settings, std::ostream& err);

// The whole command line: exit code of the program.
int RunCommandLine(const std::vector<std::string>& args, const BatchSettings& settings,
                   std::ostream& out, std::ostream& err);

}  // namespace tarn
