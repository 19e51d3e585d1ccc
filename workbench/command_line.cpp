/*
 * Turns the argument list into one ParsedCommand without running anything. A single pass from left
 * to right sorts the arguments into loose file names, the assemble request and table-driven
 * switches that write straight into the command's options; the first bad option ends the pass.
 * Whether options, files and --assemble fit together is judged after the loop, so switches may
 * stand before or after --assemble.
 */
#include "workbench/command_line.h"

#include <string_view>

namespace tarn {

namespace {

// Switches that change one assembler setting.
struct OptionSwitch {
  std::string_view name;
  // A pointer to member, so that one loop can set whichever bool the table row names.
  bool AssemblerOptions::*field;
  bool value;
};

constexpr OptionSwitch kSwitches[] = {
    {"--no-listing", &AssemblerOptions::listing, false},
    {"--no-map", &AssemblerOptions::map, false},
    {"--cycles", &AssemblerOptions::cycles, true},
    {"--macros", &AssemblerOptions::macrosShown, true},
    {"--includes", &AssemblerOptions::includesShown, true},
};

// --object=KIND: whether an object file is written, and which kind.
struct ObjectChoice {
  std::string_view name;
  bool object;
  char kind;
};

// The off row carries a kind as well, so --object=hex followed by --object=off ends with object
// false and objectKind 's'.
constexpr ObjectChoice kObjectChoices[] = {
    {"s19", true, 's'},
    {"hex", true, 'h'},
    {"off", false, 's'},
};

constexpr std::string_view kObjectPrefix = "--object=";
constexpr std::string_view kAssembleEquals = "--assemble=";

bool ApplyObjectChoice(std::string_view value, AssemblerOptions& options) {
  for (const ObjectChoice& choice : kObjectChoices) {
    if (value == choice.name) {
      options.object = choice.object;
      options.objectKind = choice.kind;
      return true;
    }
  }
  return false;
}

bool ApplySwitch(std::string_view arg, AssemblerOptions& options) {
  for (const OptionSwitch& option : kSwitches) {
    if (arg == option.name) {
      options.*option.field = option.value;
      return true;
    }
  }
  return false;
}

// Starts from a fresh ParsedCommand, so a file or options gathered before the error do not reach
// the caller.
ParsedCommand Invalid(std::string error) {
  ParsedCommand command;
  command.kind = CommandKind::kInvalid;
  command.error = std::move(error);
  return command;
}

}  // namespace

ParsedCommand ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommand command;
  bool assemble = false;
  bool optionsSeen = false;
  bool onlyFiles = false;  // after "--"
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // An empty argument and a lone "-" count as file names. The empty test must come before
    // arg[0], which needs at least one character.
    if (onlyFiles || arg.empty() || arg[0] != '-' || arg == "-") {
      files.emplace_back(arg);
    } else if (arg == "--") {
      onlyFiles = true;
    } else if (arg == "--help" || arg == "-h") {
      // Returns at once, so later arguments go unchecked: "--help --bad" is a help request, while
      // "--bad --help" has already failed as an unknown option.
      command.kind = CommandKind::kHelp;
      return command;
    } else if (arg == "--version") {
      command.kind = CommandKind::kVersion;
      return command;
    } else if (arg == "--assemble" || arg.starts_with(kAssembleEquals)) {
      if (assemble) return Invalid("--assemble given twice");
      assemble = true;
      if (arg != "--assemble") {
        command.file = arg.substr(kAssembleEquals.size());
      } else if (i + 1 < args.size()) {
        // The next argument is consumed whatever it looks like, so "--assemble --cycles" takes
        // --cycles as the file name and the loop does not see it as a switch.
        command.file = args[++i];
      }
      // Catches "--assemble=" with nothing behind it, --assemble as the last argument, and an
      // empty string given as the name.
      if (command.file.empty()) return Invalid("--assemble needs a FILE");
    } else if (arg.starts_with(kObjectPrefix)) {
      if (!ApplyObjectChoice(arg.substr(kObjectPrefix.size()), command.options)) {
        return Invalid("--object takes s19, hex or off, not '" + std::string(arg.substr(kObjectPrefix.size())) + "'");
      }
      optionsSeen = true;
    } else if (ApplySwitch(arg, command.options)) {
      optionsSeen = true;
    } else {
      return Invalid("unknown option '" + std::string(arg) + "'");
    }
  }
  if (assemble) {
    // The file already came with --assemble, so even one loose name is too many.
    if (!files.empty()) return Invalid("one FILE only: '" + files.front() + "' is extra");
    command.kind = CommandKind::kAssemble;
    return command;
  }
  // Tested before the number of files, so "--cycles a b" reports the missing --assemble and not
  // the extra file.
  if (optionsSeen) return Invalid("the assembly options need --assemble FILE");
  if (files.size() > 1) return Invalid("one FILE only: '" + files[1] + "' is extra");
  if (files.size() == 1) {
    command.kind = CommandKind::kOpenEditor;
    command.file = files.front();
  }
  // With no arguments, or only "--", kind still has its default, kUsage.
  return command;
}

std::string UsageText() {
  return "Usage: tarn05k [FILE]\n"
         "       tarn05k --assemble FILE [OPTIONS]\n"
         "       tarn05k --help | --version\n"
         "\n"
         "68HC05K workbench: two-pass macro assembler for the 68HC05K / 68HC705K1.\n"
         "At a terminal, tarn05k [FILE] is the full-screen editor with the assembler\n"
         "(F4), the simulator (F6), the serial terminal (F7) and help (F1).\n"
         "\n"
         "  --assemble FILE        assemble FILE without a screen; the object, listing\n"
         "                         and debug map files are written next to it\n"
         "  --object=s19|hex|off   object file: Motorola S-records (default), Intel HEX,\n"
         "                         or none\n"
         "  --no-listing           write no listing file (.lst)\n"
         "  --no-map               write no debug map file (.map)\n"
         "  --cycles               add the cycle column to the listing\n"
         "  --macros               list macro expansion lines and map them\n"
         "  --includes             list the lines read from INCLUDE files\n"
         "  --help                 show this text\n"
         "  --version              show the version\n"
         "\n"
         "INCLUDE files are looked up in the current folder, as written first,\n"
         "then in other cases of the name.\n"
         "Success exits with 0 and prints nothing. An error prints one line\n"
         "NAME:LINE: MESSAGE on standard error, removes the object file and\n"
         "exits with 1; the listing keeps the error lines.\n"
         "SOURCE_DATE_EPOCH, when set, is the date and time shown in the listing.\n";
}

}  // namespace tarn
