#pragma once
// The output files on disk, next to the source: buffered writes, failures
// kept and reported, and a file whose write failed is removed at its close
// rather than left looking complete.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/assembly_output.h"
#include "assembler/listing_writer.h"
#include "assembler/output_sink.h"

namespace tarn {

// The source name with its extension replaced (or added): "s19", "hex",
// "lst" or "map", always lower case.
std::string OutputFileName(const std::string& sourceName, std::string_view extension);

class DiskSink : public OutputSink {
 public:
  static constexpr std::size_t kBufferSize = 5001;

  // Creates (or truncates) the file; null when it cannot be created.
  static std::unique_ptr<DiskSink> Create(const std::string& path);
  ~DiskSink() override;

  bool Write(std::string_view bytes) override;
  bool Patch(std::size_t offset, std::string_view bytes) override;
  bool Close() override;

 private:
  DiskSink(std::string path, int fd);
  bool Drain();

  std::string path_;
  int fd_;
  std::vector<char> buffer_;
  bool failed_ = false;
};

// The local clock, as the listing headings show it.
ListingClockTime LocalClockTime();

struct DiskOutputSettings {
  std::function<ListingClockTime()> clock = LocalClockTime;
  int tabWidth = 8;
  std::span<const uint8_t> cycleTable;  // cycles per opcode byte
};

class DiskOutputOpener : public OutputOpener {
 public:
  explicit DiskOutputOpener(DiskOutputSettings settings) : settings_(std::move(settings)) {}

  std::unique_ptr<ObjectOutput> OpenObject(const std::string& sourceName, bool intelHex) override;
  std::unique_ptr<ListingOutput> OpenListing(const std::string& sourceName, bool cycles) override;
  std::unique_ptr<MapOutput> OpenMap(const std::string& sourceName) override;

 private:
  DiskOutputSettings settings_;
};

}  // namespace tarn
