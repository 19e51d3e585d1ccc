#include "commands/object_files.h"

#include <cctype>
#include <fstream>
#include <vector>

#include "platform/file_save.h"
#include "platform/text_files.h"
#include "simcore/cell_value.h"

namespace zev {

namespace {

// Longer than any record can be (255 data bytes); the rest of a longer line
// is read and dropped, so a binary file without line ends costs no memory.
constexpr std::size_t kMaxLineKept = 1024;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The bytes of a record after its mark, as long as they are hex pairs;
// nullopt at the first pair that is not one (or a missing half pair).
std::optional<std::vector<uint8_t>> RecordBytes(std::string_view text, std::size_t needed) {
  std::vector<uint8_t> bytes;
  bytes.reserve(needed);
  for (std::size_t i = 0; bytes.size() < needed; i += 2) {
    if (i + 1 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(high << 4 | low));
  }
  return bytes;
}

// Byte count first: the rest of the record is that long.
std::optional<std::vector<uint8_t>> CountedRecord(std::string_view text, std::size_t extra) {
  const auto count = RecordBytes(text, 1);
  if (!count) return std::nullopt;
  return RecordBytes(text, 1 + (*count)[0] + extra);
}

uint8_t Sum(const std::vector<uint8_t>& bytes) {
  unsigned sum = 0;
  for (uint8_t b : bytes) sum += b;
  return static_cast<uint8_t>(sum);
}

// Addresses count on past $FFFF (and past the top of an Intel HEX linear
// base) instead of wrapping round into the ports.
void PokeRun(ObjectTarget& target, uint64_t address, const uint8_t* data, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i, ++address) {
    if (address < kLoadLimit) target.Poke(static_cast<uint16_t>(address), data[i]);
  }
}

void StopAt(ObjectLoadResult& result, LoadStop why, int line) {
  result.stop = why;
  result.stopLine = line;
}

}  // namespace

ObjectLoadResult LoadSRecords(std::istream& in, ObjectTarget& target) {
  ObjectLoadResult result;
  std::string line;
  for (int number = 1; result.stop == LoadStop::None && plat::ReadBoundedLine(in, line, kMaxLineKept); ++number) {
    if (line.size() < 2 || line[0] != 'S' || line[1] != '1') continue;
    const std::string_view body = std::string_view(line).substr(2);
    const auto count = RecordBytes(body, 1);
    if (count && (*count)[0] == 0) continue;  // an empty record is passed over
    // count, address high and low, data, checksum
    const auto bytes = count && (*count)[0] >= 3 ? CountedRecord(body, 0) : std::nullopt;
    if (!bytes) {
      StopAt(result, LoadStop::BadRecord, number);
      break;
    }
    if (Sum(*bytes) != 0xFF) {
      StopAt(result, LoadStop::Checksum, number);
      break;
    }
    const uint32_t address = (*bytes)[1] << 8 | (*bytes)[2];
    PokeRun(target, address, bytes->data() + 3, bytes->size() - 4);
    ++result.records;
  }
  return result;
}

ObjectLoadResult LoadIntelHex(std::istream& in, ObjectTarget& target) {
  ObjectLoadResult result;
  uint32_t base = 0;  // from extended segment / linear address records
  std::string line;
  for (int number = 1; result.stop == LoadStop::None && plat::ReadBoundedLine(in, line, kMaxLineKept); ++number) {
    if (line.empty() || line[0] != ':') continue;
    const std::string_view body = std::string_view(line).substr(1);
    const auto count = RecordBytes(body, 1);
    if (count && (*count)[0] == 0) continue;  // also the end record
    // count, address high and low, type, data, checksum
    const auto bytes = count ? CountedRecord(body, 4) : std::nullopt;
    if (!bytes) {
      StopAt(result, LoadStop::BadRecord, number);
      break;
    }
    if (Sum(*bytes) != 0) {
      StopAt(result, LoadStop::Checksum, number);
      break;
    }
    const uint8_t type = (*bytes)[3];
    const uint8_t* data = bytes->data() + 4;
    const std::size_t n = (*count)[0];
    const uint32_t offset = (*bytes)[1] << 8 | (*bytes)[2];
    const uint32_t upper = n >= 2 ? uint32_t{data[0]} << 8 | data[1] : 0;
    if (type == 0) {
      PokeRun(target, uint64_t{base} + offset, data, n);
      ++result.records;
    } else if (type == 2) {
      base = upper << 4;
    } else if (type == 4) {
      base = upper << 16;
    }
    // Start addresses and the end record hold no bytes for the memory.
  }
  return result;
}

std::string BadRecordMessage(int line) {
  return "Invalid record in line " + std::to_string(line) + " - load stopped.";
}

std::string FormatS19(const std::array<CellValue, kLoadLimit>& cells) {
  constexpr uint32_t kStart = 0x200;
  constexpr uint32_t kMaxRun = 33;
  std::string text;
  auto hex = [&](unsigned byte) { text += Hex2(byte); };
  uint32_t a = kStart;
  while (a < kLoadLimit) {
    if (!IsDefined(cells[a])) {
      ++a;
      continue;
    }
    uint32_t n = 0;
    while (n < kMaxRun && a + n < kLoadLimit && IsDefined(cells[a + n])) ++n;
    unsigned sum = n + 3 + (a >> 8) + (a & 0xFF);
    text += "S1";
    hex(n + 3);
    hex(a >> 8);
    hex(a & 0xFF);
    for (uint32_t i = 0; i < n; ++i) {
      hex(cells[a + i]);
      sum += cells[a + i];
    }
    hex(~sum & 0xFF);
    text += "\r\n";
    a += n;
  }
  text += "S9030000FC\r\n";
  return text;
}

bool WriteTextFile(const std::filesystem::path& file, std::string_view text) {
  return plat::SaveFile(file, text);
}

std::string WithDefaultExtension(std::string_view name, std::string_view extension) {
  if (name.empty() || std::filesystem::path(name).has_extension()) return std::string(name);
  return std::string(name) + "." + std::string(extension);
}

std::string WithExtension(std::string_view name, std::string_view extension) {
  std::filesystem::path path(name);
  path.replace_extension(extension);
  return path.string();
}

std::optional<std::filesystem::path> FindFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  std::error_code ec;
  std::filesystem::path path(name);
  if (std::filesystem::is_regular_file(path, ec)) return path;
  std::string extension = path.extension().string();
  for (auto change : {::tolower, ::toupper}) {
    std::string other = extension;
    for (char& c : other) c = static_cast<char>(change(static_cast<unsigned char>(c)));
    if (other == extension) continue;
    std::filesystem::path candidate = path;
    candidate.replace_extension(other);
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

}  // namespace zev
