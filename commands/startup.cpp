/*
 * Turns the command-line words and the files of one folder into a ready SimContext, and writes the
 * personality file back at the end. BeginStartup does what can still refuse to start: it parses
 * the words, checks the port and loads the colours, without touching the chip model. FinishStartup
 * takes the parsed result and sets up the machine, in an order where later steps build on earlier
 * ones. RunStartup runs both halves and stops after the first when it returns nothing.
 */
#include "commands/startup.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "commands/colour_settings.h"
#include "commands/object_files.h"
#include "commands/printer_ports.h"
#include "platform/file_save.h"
#include "platform/text_files.h"
#include "pod/pod_link.h"
#include "simcore/machine.h"

namespace zev {
namespace {

// One MOR byte followed by the 64 bytes of the personality image. SavePersonalityFile writes this
// layout and ApplyPersonalityFile accepts no other size.
constexpr std::size_t kPersonalityFileSize = 65;

const char* const kPersonalityFile = "eprom.per";
const char* const kStartupScript = "startup.05k";

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The error_code overload keeps a missing or inaccessible path from throwing; such a path simply
// counts as no file.
bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The whole file, or nothing when it cannot be read. One byte more than the
// largest file start-up accepts is enough to tell a wrong size.
std::optional<std::string> ReadBytes(const std::filesystem::path& path) {
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes, kPersonalityFileSize + 1)) return std::nullopt;
  return bytes;
}

// MOR becomes a defined 0 here, not an undefined cell.
void ClearPersonality(Machine& machine) {
  machine.PersonalityImage.fill(0);
  machine.memory.cells[kMor] = 0;
}

}  // namespace

// Relative names are looked up in the given folder, absolute ones as they stand. "prog" tries
// prog.s19, then prog.S19; "prog.v2" already has an extension, so nothing is added to it. The path
// found is returned, while ParseStartupArguments keeps the typed text.
std::optional<std::filesystem::path> FindObjectFile(const std::filesystem::path& folder,
                                                     const std::string& argument) {
  if (argument.empty()) return std::nullopt;
  const std::filesystem::path typed(argument);
  std::vector<std::filesystem::path> candidates;
  if (typed.has_extension()) {
    candidates.push_back(typed);
  } else {
    candidates.push_back(std::filesystem::path(argument + ".s19"));
    candidates.push_back(std::filesystem::path(argument + ".S19"));
  }
  for (const auto& name : candidates) {
    const auto path = name.is_absolute() ? name : folder / name;
    if (IsRegularFile(path)) return path;
  }
  // The workbench hands over "PROG.S19" for a file written as prog.s19.
  if (typed.has_extension()) return FindFile((typed.is_absolute() ? typed : folder / typed).string());
  return std::nullopt;
}

// The order of the tests decides what a word means. BW comes first, so it never names a file; the
// file test comes before "*" and the digits, so "1" selects an object file when 1.s19 exists, and
// port 1 otherwise. A later object file or port replaces an earlier one, and a word that fits
// nothing is skipped.
StartupArguments ParseStartupArguments(const std::filesystem::path& folder,
                                       std::span<const std::string> arguments,
                                       const PrinterPorts& ports, int& missingPort) {
  StartupArguments result;
  missingPort = 0;
  for (const std::string& argument : arguments) {
    const std::string word = Upper(argument);
    if (word == "BW") {
      result.monochrome = true;
    } else if (FindObjectFile(folder, argument)) {
      result.objectFile = argument;
    } else if (word == "*") {
      result.noBanner = true;
    } else if (word == "1" || word == "2" || word == "3") {
      result.port = word[0] - '0';
      // The first missing port ends the parsing, so the words after it are not read and the result
      // is incomplete.
      if (!ports.PortExists(result.port)) {
        missingPort = result.port;
        return result;
      }
    }
  }
  // Covers the default port 1 when no port was typed; a typed port has already passed the check in
  // the loop.
  if (!ports.PortExists(result.port)) missingPort = result.port;
  return result;
}

std::string MissingPortMessage(int port) {
  return "Port " + std::to_string(port) + " does not exist.";
}

void SetMonochromeColours(SimContext& context) { context.colours = MonochromeColours(); }

// The file is read even for monochrome, so its error message still appears; the monochrome set is
// applied last and replaces whatever was loaded.
void LoadColours(SimContext& context, const std::filesystem::path& folder, bool monochrome) {
  bool error = false;
  context.colours = LoadColourFile(folder, error);
  if (error) context.sink.WriteLine("Error in reading color file.");
  if (monochrome) SetMonochromeColours(context);
}

// A missing file is normal and leaves the personality cleared without a message. A file that
// exists but cannot be read reaches ApplyPersonalityFile as nothing and is reported there.
void LoadPersonalityFile(SimContext& context, const std::filesystem::path& folder) {
  Machine& machine = context.machine;
  ClearPersonality(machine);
  const auto path = folder / kPersonalityFile;
  if (IsRegularFile(path)) ApplyPersonalityFile(context, ReadBytes(path));
}

// Clears first, so bytes that are absent or of the wrong size leave zeros and no remains of an
// earlier personality.
void ApplyPersonalityFile(SimContext& context, const std::optional<std::string>& bytes) {
  Machine& machine = context.machine;
  ClearPersonality(machine);
  if (!bytes || bytes->size() != kPersonalityFileSize) {
    context.sink.WriteLine("Error in reading perosonality eprom file, clearing array.");
    return;
  }
  // Byte 0 is MOR; bytes 1 to 64 fill the image from its start.
  machine.memory.cells[kMor] = static_cast<uint8_t>((*bytes)[0]);
  std::copy(bytes->begin() + 1, bytes->end(), machine.PersonalityImage.begin());
}

bool SavePersonalityFile(SimContext& context, const std::filesystem::path& folder) {
  const Machine& machine = context.machine;
  const CellValue mor = machine.memory.cells[kMor];
  // A file byte cannot express an undefined cell, so an undefined MOR is saved as 0 and comes back
  // as a defined 0.
  std::string bytes(1, static_cast<char>(IsDefined(mor) ? mor : 0));
  for (uint8_t bit : machine.PersonalityImage) bytes += static_cast<char>(bit);
  // A failed write never leaves a short eprom.per that the next start would
  // reject: the old file stays whole.
  const auto path = folder / kPersonalityFile;
  if (!plat::SaveFile(path, bytes)) {
    ReportFailure(context, "Unable to write personality eprom file " + path.string() + ".");
    return false;
  }
  return true;
}

std::optional<StartupArguments> BeginStartup(SimContext& context,
                                             const std::filesystem::path& folder,
                                             std::span<const std::string> arguments) {
  int missingPort = 0;
  // Without a port layer plugged in, port 1 is the unconnected port.
  const SettingsPrinterPorts unconnected({}, nullptr);
  const PrinterPorts& ports = context.ports != nullptr ? *context.ports : unconnected;
  const StartupArguments parsed = ParseStartupArguments(folder, arguments, ports, missingPort);
  if (missingPort != 0) {
    context.sink.WriteLine(MissingPortMessage(missingPort));
    for (int i = 0; i < 3; ++i) context.sink.Bell();
    return std::nullopt;
  }
  // Done after the port check, so the pod is never given a port that was reported missing.
  if (context.pod != nullptr) context.pod->SetPodPort(parsed.port);
  LoadColours(context, folder, parsed.monochrome);
  return parsed;
}

// Needs machine.hooks.pod to be set, as it is used without a test. The personality is loaded after
// InitMachine and before the first reset, so both resets find MOR and the image in place.
void FinishStartup(SimContext& context, const std::filesystem::path& folder,
                   const StartupArguments& arguments, const StartupHooks& hooks) {
  Machine& machine = context.machine;
  machine.PC = PcUndefined;
  InitMachine(machine);
  context.state.Reset();
  LoadPersonalityFile(context, folder);
  machine.hooks.pod->ResetAndDetect();

  ResetChip(machine);
  if (!arguments.objectFile.empty()) {
    if (hooks.loadObject != nullptr)
      hooks.loadObject(context, arguments.objectFile);
    else
      context.sink.WriteLine("Object file loading is not available in this build.");
    // Resets again so that the chip starts with the object file in memory; the reset above ran
    // before the load.
    ResetChip(machine);
  }
  const auto script = folder / kStartupScript;
  if (IsRegularFile(script)) {
    if (hooks.openScript != nullptr)
      hooks.openScript(context, script);
    else
      context.sink.WriteLine("Script files are not available in this build; startup.05k not run.");
  }
}

bool RunStartup(SimContext& context, const std::filesystem::path& folder,
                std::span<const std::string> arguments, const StartupHooks& hooks) {
  const auto parsed = BeginStartup(context, folder, arguments);
  if (!parsed) return false;
  FinishStartup(context, folder, *parsed, hooks);
  return true;
}

// The result can be dropped because SavePersonalityFile has already reported a failed write and
// marked the session as failed.
void ShutDown(SimContext& context, const std::filesystem::path& folder) {
  SavePersonalityFile(context, folder);
}

}  // namespace zev
