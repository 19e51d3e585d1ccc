/*
 * The helpers grow one byte vector in file order: header, modules, then records. The record count
 * given to the header is not compared with the records added, so a test can also build a map that
 * claims too many or too few. TempDir puts the finished bytes on disk for loading by path.
 */
#pragma once
// Builds debug map files byte by byte for the tests, in the layout the
// assembler writes: magic, $1A, big-endian count, module table, records.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace zev::testing {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& bytes, std::string_view text, bool terminate) {
  bytes.insert(bytes.end(), text.begin(), text.end());
  if (terminate) bytes.push_back(0);
}

// The magic is 26 bytes without a terminator, so $1A lands at offset 26 and the count at 27 and
// 28.
inline Bytes MapHeader(uint16_t count) {
  Bytes bytes;
  Append(bytes, "Quenbrookvantrels Map File", false);
  bytes.push_back(0x1A);
  bytes.push_back(count >> 8);
  bytes.push_back(count & 0xFF);
  return bytes;
}

inline void AddModules(Bytes& bytes, const std::vector<std::string>& names) {
  bytes.push_back(static_cast<uint8_t>(names.size()));
  for (const auto& name : names) Append(bytes, name, true);
}

inline void AddRecord(Bytes& bytes, uint32_t address, uint8_t module, uint16_t line,
                      std::string_view name) {
  for (int i = 0; i < 4; ++i) bytes.push_back((address >> (8 * i)) & 0xFF);
  bytes.push_back(module);
  bytes.push_back(line >> 8);
  bytes.push_back(line & 0xFF);
  Append(bytes, name, true);
}

// A folder of its own under the system temp folder, removed at the end.
class TempDir {
 public:
  TempDir() {
    // The process id separates parallel test runs, the shared counter separates folders within one
    // run.
    path_ = std::filesystem::temp_directory_path() /
            ("zevtest-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const Bytes& bytes) const {
    const auto file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  std::filesystem::path Write(const std::string& name, std::string_view text) const {
    return Write(name, Bytes(text.begin(), text.end()));
  }

 private:
  std::filesystem::path path_;
  static inline int counter_ = 0;
};

}  // namespace zev::testing
