#pragma once
// The binary debug map the simulator reads: magic text, $1A, the record
// count (big-endian, patched at the end), the file table and the records.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/assembly_output.h"
#include "assembler/output_sink.h"

namespace tarn {

class MapWriter : public MapOutput {
 public:
  static constexpr std::string_view kMagic = "Quenbrookvantrels Map File";
  static constexpr std::size_t kCountOffset = 27;
  static constexpr std::size_t kMaxFiles = 32;
  static constexpr std::size_t kMaxFileName = 32;
  static constexpr std::size_t kMaxLabel = 16;
  // The count field holds 16 bits; records past it are not written, so the
  // count always matches the records in the file.
  static constexpr uint32_t kMaxRecords = 0xFFFF;

  // Writes the 27 header bytes; Ok() tells whether that succeeded.
  explicit MapWriter(std::unique_ptr<OutputSink> sink);
  bool Ok() const { return !failed_; }

  bool WriteFileTable(const std::vector<std::string>& fileNames) override;
  bool WriteRecord(uint32_t value, uint8_t fileNumber, uint16_t line,
                   std::string_view name) override;
  bool Finish() override;

  uint32_t RecordCount() const { return recordCount_; }

 private:
  bool Put(std::string_view bytes);

  std::unique_ptr<OutputSink> sink_;
  uint32_t recordCount_ = 0;
  bool tableWritten_ = false;
  bool failed_ = false;
  bool finished_ = false;
};

}  // namespace tarn
