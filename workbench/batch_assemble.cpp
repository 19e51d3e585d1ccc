#include "workbench/batch_assemble.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>

#include "assembler/assembly_progress.h"
#include "assembler/line_source.h"
#include "assembler/operation_table.h"
#include "platform/text_files.h"
#include "workbench/batch_files.h"

namespace tarn {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitAssemblyError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnreadable = 1;

// The source as the platform reads whole files: a device or pipe, which may
// never end (/dev/zero) or block the open (a FIFO), is never opened.
bool ReadSource(const std::string& path, std::string& bytes, std::string& reason) {
  if (plat::ReadWholeFile(path, bytes)) return true;
  reason = errno == EINVAL ? "not a regular file" : std::strerror(errno);
  return false;
}

}  // namespace

std::optional<ListingClockTime> ClockFromEpochText(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const long long seconds = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || seconds < 0) return std::nullopt;
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // The listing's date has four digits for the year.
  if (gmtime_r(&when, &utc) == nullptr || utc.tm_year > 9999 - 1900) return std::nullopt;
  return ListingClockTime{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min};
}

BatchSettings DefaultBatchSettings() {
  BatchSettings settings;
  if (auto fixed = ClockFromEpochText(std::getenv("SOURCE_DATE_EPOCH"))) {
    settings.clock = [time = *fixed] { return time; };
  } else {
    settings.clock = LocalClockTime;
  }
  return settings;
}

int RunBatchAssembly(const std::string& file, const AssemblerOptions& options,
                     const BatchSettings& settings, std::ostream& err) {
  std::string bytes;
  std::string reason;
  if (!ReadSource(file, bytes, reason)) {
    err << "tarn05k: " << file << ": " << reason << "\n";
    return kExitUnreadable;
  }
  // Read as INCLUDE files are: one file line is one source line (cut at
  // 255 characters, tabs kept), so every NAME:LINE: is the file's own line.
  MemoryLineSource source;
  source.TakeText(std::move(bytes));
  const auto& cycles = CycleTable();
  DiskOutputOpener opener({settings.clock, settings.tabWidth, cycles});
  DiskIncludeOpener includes;
  SilentProgress progress;
  const AssemblyResult result = Assemble(file, options, source, opener, progress, includes);
  if (result.status != kAssemblyOk) {
    // An object file left behind would be newer than the source, and make
    // would take the next build as done; the listing keeps its error lines.
    if (!opener.ObjectPath().empty()) RemoveWrittenFile(opener.ObjectPath());
    const std::string& name = result.inMainSource ? file : result.fileName;
    err << name << ':' << result.line << ": " << result.message << "\n";
    return kExitAssemblyError;
  }
  // A close that failed removed its file: the run did not deliver.
  for (const std::string& warning : result.warnings) err << "tarn05k: " << warning << "\n";
  if (result.warnings.empty()) return kExitOk;
  if (!opener.ObjectPath().empty()) RemoveWrittenFile(opener.ObjectPath());
  return kExitAssemblyError;
}

int RunCommandLine(const std::vector<std::string>& args, const BatchSettings& settings,
                   std::ostream& out, std::ostream& err) {
  const ParsedCommand command = ParseCommandLine(args);
  switch (command.kind) {
    case CommandKind::kHelp:
      out << UsageText();
      return kExitOk;
    case CommandKind::kVersion:
      out << "TARN05K 3.02\n";  // the version the banner and ^J^V show
      return kExitOk;
    case CommandKind::kAssemble:
      return RunBatchAssembly(command.file, command.options, settings, err);
    case CommandKind::kOpenEditor:
      err << "tarn05k: the full-screen workbench is not part of this build; use --assemble "
          << command.file << "\n";
      return kExitUsage;
    case CommandKind::kInvalid:
      err << "tarn05k: " << command.error << "\nTry 'tarn05k --help'.\n";
      return kExitUsage;
    case CommandKind::kUsage:
      break;
  }
  out << UsageText();
  return kExitOk;
}

}  // namespace tarn
