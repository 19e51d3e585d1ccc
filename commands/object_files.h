#pragma once
// Object files in and out of the simulated memory: Motorola S-records and
// Intel HEX read into the chip through the command write path, and the
// defined EPROM bytes written back as an S19 file. The readers know nothing
// of the machine: bytes go to an ObjectTarget, which the LOAD commands bind
// to PokeCell.

#include <array>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "simcore/cell_value.h"

namespace zev {

// Only addresses below this reach the chip; the rest of a record is skipped.
inline constexpr uint32_t kLoadLimit = 0x400;

class ObjectTarget {
 public:
  virtual ~ObjectTarget() = default;
  virtual void Poke(uint16_t address, uint8_t byte) = 0;
};

enum class LoadStop {
  None,           // read to the end of the file
  Checksum,       // a record's checksum did not match: message 7
  BadRecord,      // a character pair that is no hex byte, or a record cut short
};

struct ObjectLoadResult {
  LoadStop stop = LoadStop::None;
  int stopLine = 0;     // 1-based line of the record that stopped the load
  int records = 0;      // data records whose bytes were loaded
};

// A record is checked whole before any of its bytes is written, so the
// record that stops a load leaves no trace; the records before it stay.
ObjectLoadResult LoadSRecords(std::istream& in, ObjectTarget& target);
ObjectLoadResult LoadIntelHex(std::istream& in, ObjectTarget& target);

// The line printed for a record that stops a load other than by its checksum.
std::string BadRecordMessage(int line);

// The S19 text of the defined cells of $200..$3FF: S1 records of at most 33
// consecutive defined bytes, then "S9030000FC"; CR LF line ends, as the
// assembler writes its object files.
std::string FormatS19(const std::array<CellValue, kLoadLimit>& cells);

// Writes through a temporary file in the same folder renamed over the old
// one; false (nothing replaced) when the file cannot be made.
bool WriteTextFile(const std::filesystem::path& file, std::string_view text);

// File names as the DOS programs took them: a default extension when the
// name has none, a forced one in place of any.
std::string WithDefaultExtension(std::string_view name, std::string_view extension);
std::string WithExtension(std::string_view name, std::string_view extension);

// The file as named, or the same name with its extension in the other case
// ("prog.S19" finds prog.s19, "prog.map" finds prog.MAP), since the other
// program hands names over with upper-case extensions.
std::optional<std::filesystem::path> FindFile(std::string_view name);

}  // namespace zev
