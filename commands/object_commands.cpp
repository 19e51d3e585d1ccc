/*
 * Carries out the commands that bring object files and debug maps into the simulator and write
 * defined memory back out as S19 text. A load takes its name from the command line or a prompt,
 * resolves it to an existing file, passes the reader's bytes to the machine through PokeTarget and
 * looks for a map of the same base name. The map and symbol handlers work on the map held by
 * ObjectServices, so a service set must be plugged into the context before they run. The start-up
 * load shares these steps but begins with a name handed to it.
 */
#include "commands/object_commands.h"

#include <cctype>
#include <fstream>

#include "commands/object_files.h"
#include "commands/object_services.h"
#include "commands/parse_value.h"
#include "simcore/cell_value.h"
#include "simcore/execute.h"
#include "simcore/machine.h"
#include "simcore/sim_errors.h"

namespace zev {

namespace {

constexpr SimMessage kChecksumError = SimMessage::ChecksumError;
constexpr SimMessage kMissingFileName = SimMessage::MissingFileName;

constexpr std::string_view kObjectPrompt = " Name of object file : ";
constexpr std::string_view kObjectRetryPrompt = " Name of object file: ";
constexpr std::string_view kNoSuchFile = "      No such file : ";
constexpr std::string_view kUploadPrompt = " Name of S19 file to write : ";
constexpr std::string_view kMapPrompt = " Name of MAP file: ";
constexpr std::string_view kMapNotFound = "Map file not found - usage: LOADMAP filename";
constexpr std::string_view kMapAlsoLoaded = "MAP file also loaded";
constexpr std::string_view kNoMapLoaded = "No MAP file loaded";
constexpr std::string_view kNoTemporaryRoom = "No more room for temporary symbols.";
constexpr std::string_view kUnknownValue = "Unknown value.";

// Selects the reader, the default extension and whether the map is loaded before or after the
// object file.
enum class ObjectKind { SRecords, IntelHex };

// Holds only a reference, so the machine must outlive it; LoadObjectFile keeps one on its stack
// for a single load.
class PokeTarget : public ObjectTarget {
 public:
  explicit PokeTarget(Machine& machine) : machine_(machine) {}
  void Poke(uint16_t address, uint8_t byte) override { PokeCell(machine_, address, byte); }

 private:
  Machine& machine_;
};

// Decides where RawArgument ends the command word. The cast matters because isalnum is undefined
// for negative char values.
bool TokenCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view(".:\\@*/-+$!%_").find(c) != std::string_view::npos;
}

// False when the file, though there, cannot be read: nothing is loaded.
bool LoadObjectFile(SimContext& c, const std::filesystem::path& file, ObjectKind kind) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    ReportFailure(c, "Cannot read file " + file.string());
    return false;
  }
  c.sink.Write("Loading - ");
  PokeTarget target(c.machine);
  const ObjectLoadResult result = kind == ObjectKind::SRecords ? LoadSRecords(in, target) : LoadIntelHex(in, target);
  if (result.stop == LoadStop::Checksum) ReportSimError(c.machine, kChecksumError);
  if (result.stop == LoadStop::BadRecord) ReportFailure(c, BadRecordMessage(result.stopLine));
  // Also printed after a stopped load, following its error message.
  c.sink.WriteLine("loaded.");
  // An S19 file given to LOADH (or the other way round) holds no record
  // the reader takes: say so rather than let "loaded." stand alone.
  if (result.records == 0 && result.stop == LoadStop::None) {
    c.sink.WriteLine(kind == ObjectKind::SRecords ? "No S1 records in this file." : "No Intel HEX records in this file.");
  }
  // The load may have overwritten the bytes at the PC and in the code window, so both are brought
  // up to date even after a stopped load.
  c.machine.hooks.screen->RefreshPc();
  c.machine.hooks.screen->RefreshCodeArea();
  DecodeAtPc(c.machine);
  return true;
}

// A name answered at a prompt; blanks around it are not part of it.
std::string ReadTypedName(SimContext& c) {
  std::string name;
  if (!ReadKeyboardAnswer(c, name)) return {};
  const auto first = name.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // The last non-blank must exist because a first one was found. For "  prog " first is 2 and the
  // last is 5, giving a length of 4.
  return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

// The missing-file dialog: asks again until a name is found or the answer
// is empty. The typed name (for the map) comes back with the file.
std::optional<std::filesystem::path> OpenObjectName(SimContext& c, std::string& typed, std::string_view extension) {
  std::string name = WithDefaultExtension(typed, extension);
  if (name.empty()) {
    ReportSimError(c.machine, kMissingFileName);
    return std::nullopt;
  }
  for (;;) {
    // FindFile also tries the extension in lower and upper case, so the path returned can differ
    // from name.
    if (auto found = FindFile(name)) return found;
    ReportFailure(c, std::string(kNoSuchFile) + name);
    // Headless, the next input line is the next command, not an answer:
    // asking again would swallow the rest of the command stream.
    if (c.screen == nullptr) return std::nullopt;
    c.sink.Write(kObjectRetryPrompt);
    typed = ReadTypedName(c);
    if (typed.empty()) return std::nullopt;
    name = WithDefaultExtension(typed, extension);
  }
}

// The map is looked for with the typed name, not the found path. For Intel HEX this happens before
// the object is read, and so even if the file then cannot be opened; for S-records it happens
// afterwards and only if the file was opened.
void LoadCommand(SimContext& c, const CommandArgs& args, ObjectKind kind) {
  std::string typed = AskFileName(c, args, kObjectPrompt);
  const auto extension = kind == ObjectKind::SRecords ? "s19" : "hex";
  const auto file = OpenObjectName(c, typed, extension);
  if (!file) return;
  if (kind == ObjectKind::IntelHex) LoadMapBeside(c, typed);
  if (LoadObjectFile(c, *file, kind) && kind == ObjectKind::SRecords) LoadMapBeside(c, typed);
}

void Load(SimContext& c, const CommandArgs& args) { LoadCommand(c, args, ObjectKind::SRecords); }
void LoadHex(SimContext& c, const CommandArgs& args) { LoadCommand(c, args, ObjectKind::IntelHex); }

void Upload(SimContext& c, const CommandArgs& args) {
  // Written under the name as typed: no extension is added.
  const std::string name = AskFileName(c, args, kUploadPrompt);
  if (name.empty()) return;
  // Indexed by address, so it is filled from 0 although FormatS19 writes only the cells from $200
  // up.
  std::array<CellValue, kLoadLimit> cells;
  for (uint32_t a = 0; a < kLoadLimit; ++a) cells[a] = PeekCell(c.machine, a);
  if (!WriteTextFile(name, FormatS19(cells))) ReportFailure(c, "Cannot write file " + name);
}

// A map that ends early or holds surplus records still counts as loaded and only adds a notice;
// any other status than Loaded gives false.
bool LoadMapFile(SimContext& c, const std::filesystem::path& file) {
  ObjectServices& services = Services(c);
  const MapLoadResult result = services.map.LoadMap(file);
  if (result.status != MapLoadStatus::Loaded) {
    ReportFailure(c, InvalidMapMessage(file.string()));
    c.sink.Bell();
    return false;
  }
  if (result.truncated) c.sink.WriteLine("Map file ends early, records after the break are missing : " + file.string());
  if (result.extraRecords) c.sink.WriteLine("Map file holds more records than it counts, the rest ignored : " + file.string());
  return true;
}

void LoadMapCommand(SimContext& c, const CommandArgs& args) {
  const std::string typed = AskFileName(c, args, kMapPrompt);
  // An empty answer stays empty through WithDefaultExtension and finds no file, so it ends in the
  // usage message. Unlike the object dialog, a missing map is not asked for again.
  const auto file = FindFile(WithDefaultExtension(typed, "MAP"));
  if (!file) {
    ReportFailure(c, kMapNotFound);
    return;
  }
  LoadMapFile(c, *file);
  c.machine.hooks.screen->RefreshCodeArea();
}

void ClearMapCommand(SimContext& c, const CommandArgs&) {
  Services(c).map.ClearMap();
  c.machine.hooks.screen->RefreshCodeArea();
}

void SymbolCommand(SimContext& c, const CommandArgs& args) {
  // Token 0 is the command, token 1 the symbol's name and token 2 its value.
  const ParsedValue value = ParseValue(c, args.tokens, 2);
  if (args.tokens.count < 2 || value.notAValue) {
    ReportFailure(c, kUnknownValue);
    return;
  }
  if (!Services(c).map.AddTemporarySymbol(args.tokens.text[1], value.value)) ReportFailure(c, kNoTemporaryRoom);
}

void WhereIs(SimContext& c, const CommandArgs& args) {
  if (args.tokens.count < 2 || args.notAValue) return;
  // Keeps the address within 14 bits: $4105 is looked up and printed as $0105.
  const unsigned address = args.value % 0x4000;
  c.sink.WriteLine(Hex4(address) + " = " + Services(c).map.NameForAddress(address));
}

constexpr CommandBinding kBindings[] = {
    {CommandCode::kLoadHex, LoadHex},        {CommandCode::kLoad, Load},          {CommandCode::kUpload, Upload},     {CommandCode::kClearMap, ClearMapCommand},
    {CommandCode::kSymbol, SymbolCommand}, {CommandCode::kLoadMap, LoadMapCommand}, {CommandCode::kWhereIs, WhereIs},
};

}  // namespace

// The span refers to a constant table with static storage, so callers may keep it.
std::span<const CommandBinding> ObjectCommandBindings() { return kBindings; }

// For "LOAD,prog~1.s19" index 0 gives "LOAD" and index 1 gives "prog~1.s19". An index beyond the
// last word gives an empty string, which AskFileName takes as the signal to prompt.
std::string RawArgument(std::string_view line, int index) {
  // The command word ends where the tokeniser ends it ("LOAD,prog").
  std::size_t i = 0;
  while (i < line.size() && !TokenCharacter(line[i])) ++i;
  const std::size_t commandStart = i;
  while (i < line.size() && TokenCharacter(line[i])) ++i;
  if (index == 0) return std::string(line.substr(commandStart, i - commandStart));
  // The words after it end only at blanks and commas, so a file name keeps
  // every character typed: the tokeniser would drop a "~" or "#" and name
  // another file.
  auto separator = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == ','; };
  for (int word = 1; i < line.size(); ++word) {
    while (i < line.size() && separator(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !separator(line[i])) ++i;
    // Trailing blanks or commas leave nothing to collect, and must not count as an empty word.
    if (i == start) break;
    if (word == index) return std::string(line.substr(start, i - start));
  }
  return {};
}

// May return an empty string when the prompt gets no usable answer; each caller deals with that
// itself.
std::string AskFileName(SimContext& context, const CommandArgs& args, std::string_view prompt) {
  std::string name = RawArgument(args.line, 1);
  if (!name.empty()) return name;
  context.sink.Write(prompt);
  return ReadTypedName(context);
}

// "prog.s19" becomes "prog.MAP", and FindFile falls back to "prog.map". A map that is found but
// invalid prints its own failure first and then the line saying none was loaded.
void LoadMapBeside(SimContext& context, const std::string& objectName) {
  const auto file = FindFile(WithExtension(objectName, "MAP"));
  const bool loaded = file && LoadMapFile(context, *file);
  context.sink.WriteLine(loaded ? kMapAlsoLoaded : kNoMapLoaded);
}

void LoadStartupObject(SimContext& context, const std::string& typedName) {
  // A copy, because the retry dialog may replace the name and the map search needs the
  // replacement.
  std::string typed = typedName;
  const auto file = OpenObjectName(context, typed, "s19");
  if (!file) return;
  if (LoadObjectFile(context, *file, ObjectKind::SRecords)) LoadMapBeside(context, typed);
}

}  // namespace zev
