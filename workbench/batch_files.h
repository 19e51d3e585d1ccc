#pragma once
// The assembler's files on disk: the outputs next to the source (buffered
// writes, failures kept and reported, a file whose write failed removed at
// its close) and the INCLUDE files, looked up as written and then in the
// other cases of the name.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/assembly_output.h"
#include "assembler/include_files.h"
#include "assembler/listing_writer.h"
#include "assembler/output_names.h"
#include "assembler/output_sink.h"

namespace tarn {

class DiskSink : public OutputSink {
 public:
  static constexpr std::size_t kBufferSize = 5001;

  // Creates (or truncates) the file; null when it cannot be created. A
  // FIFO without a reader is refused rather than waited for.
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
  std::array<char, kBufferSize> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

// Removes a file an assembly wrote: the file a symbolic link names (the
// link stays), and only when that is a regular file, never a device.
void RemoveWrittenFile(const std::string& path);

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
  // The same file on disk, by any name or link.
  bool WouldReplace(const std::string& outputName, const std::string& inputName) const override;

  // The object file the last OpenObject created; empty when none.
  const std::string& ObjectPath() const { return objectPath_; }

 private:
  DiskOutputSettings settings_;
  std::string objectPath_;
};

// The names an INCLUDE name is looked for under, in order: as written,
// with '\' turned to '/', then the whole name and its last part in upper
// and in lower case. No name comes twice.
std::vector<std::string> IncludeNameCandidates(const std::string& written);

// INCLUDE files on disk, names taken relative to the current directory.
class DiskIncludeOpener final : public IncludeOpener {
 public:
  IncludeOpenResult Open(const std::string& name) override;
};

}  // namespace tarn
