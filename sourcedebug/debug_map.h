#pragma once
// The debug map the assembler writes beside the object file, held in memory:
// the module (source file) names, the records that tie addresses to source
// lines and labels, and the temporary symbols of the SYMBOL command. Every
// search is a circular scan from a moving cursor, so stepping through code
// (consecutive addresses, consecutive records) stays cheap; the cursor is a
// search hint only, so the lookups are const and return what they found.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

inline constexpr std::string_view kMapMagic = "Quenbrookvantrels Map File";
inline constexpr int kMaxModules = 32;
inline constexpr std::size_t kModuleNameWidth = 50;
inline constexpr std::size_t kMaxRecordName = 246;
inline constexpr int kMaxTemporarySymbols = 30;
inline constexpr std::size_t kSymbolWidth = 16;

struct MapRecord {
  uint32_t address = 0;  // the file's 4 address bytes, little-endian
  uint8_t module = 0;    // 0: not a source-line record
  uint16_t line = 0;
  std::string name;      // empty for a line-only record
};

struct TemporarySymbol {
  uint32_t value = 0;    // the 16-bit SYMBOL value, sign-extended
  std::string name;
};

enum class MapLoadStatus { Loaded, Invalid };

// How a map file was read, beyond loaded or not: what the loader had to
// leave out of a file the assembler would not have written.
struct MapLoadResult {
  MapLoadStatus status = MapLoadStatus::Invalid;
  bool truncated = false;     // ended inside a record, or fewer records than counted
  bool extraRecords = false;  // more records than the header counted
};

// Module names by number, 1..32; an entry is empty when unused.
class ModuleTable {
 public:
  void Clear();
  void Set(int number, std::string_view name);  // cut to 50 characters
  const std::string& Name(int number) const;    // empty outside 1..count
  int Count() const { return count_; }
  void SetCount(int count) { count_ = count; }

 private:
  std::array<std::string, kMaxModules> names_;
  int count_ = 0;
};

class DebugMap {
 public:
  MapLoadResult LoadMap(const std::filesystem::path& file);
  // The same from bytes already open (the map's bytes in memory).
  MapLoadResult LoadMap(std::istream& in);
  // Also done first by every load while a map is loaded.
  void ClearMap();
  // Run by ClearMap while the old map is still there: the source window
  // leaves and closes its file, so a new map never shows the old text.
  void SetClearHook(std::function<void()> hook) { clearHook_ = std::move(hook); }

  bool MapLoaded() const { return loaded_; }
  // The folder the loaded map was read from (absolute); empty for a map
  // read from memory.
  const std::filesystem::path& MapFolder() const { return folder_; }
  const ModuleTable& Modules() const { return modules_; }
  const std::vector<MapRecord>& Records() const { return records_; }
  std::size_t MapCursor() const { return cursor_; }

  // Name padded to 16, or four hex digits when nothing names the address.
  std::string NameForAddress(uint32_t address) const;
  // The symbol's value; nullopt when no symbol has this name.
  std::optional<uint16_t> AddressForName(std::string_view text) const;
  // The source-line record of an address; nullopt when it has none.
  std::optional<MapRecord> LineForAddress(uint32_t address) const;
  // The record of a line of a module (the first address of its code);
  // nullopt when the line generated no code.
  std::optional<MapRecord> AddressForLine(uint8_t module, uint16_t line) const;

  // False with the table unchanged when it is full (message for the caller).
  bool AddTemporarySymbol(std::string_view name, uint16_t value);
  const std::vector<TemporarySymbol>& TemporarySymbols() const { return temporary_; }

 private:
  // The first record from the cursor on that matches (the cursor moves to
  // it); nullptr when none does or no map is loaded.
  template <typename Match>
  const MapRecord* Scan(Match match) const;

  bool loaded_ = false;
  std::filesystem::path folder_;
  ModuleTable modules_;
  std::vector<MapRecord> records_;
  mutable std::size_t cursor_ = 0;
  std::vector<TemporarySymbol> temporary_;
  std::function<void()> clearHook_;
};

// The line LOADMAP and the object loaders print (with a bell) for a
// rejected file.
std::string InvalidMapMessage(std::string_view fileName);

}  // namespace zev
