#pragma once
// Object file writer: Motorola S1 records or Intel HEX data records of up to
// 16 bytes, cut only when full, at ORG, at DS/RMB and at the end.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/assembler/reference/assembly_output.h"
#include "tests/assembler/reference/output_sink.h"

namespace tarn_reference {

enum class ObjectKind { SRecord, IntelHex };

// One record line without its line end, e.g. "S10402009D5C" or ":010200009D60".
std::string FormatObjectRecord(ObjectKind kind, uint16_t address, const uint8_t* data, int count);
void AppendObjectRecord(std::string& line, ObjectKind kind, uint16_t address, const uint8_t* data,
                        int count);
// The fixed last line of the file.
std::string_view ObjectEndLine(ObjectKind kind);

class ObjectWriter : public ObjectOutput {
 public:
  static constexpr uint16_t kStartAddress = 0x0200;
  static constexpr int kRecordBytes = 16;

  ObjectWriter(ObjectKind kind, std::unique_ptr<OutputSink> sink);

  bool EmitByte(uint8_t value) override;
  bool FlushRecord() override;
  bool SetAddress(uint16_t address) override;
  bool SkipAddress(uint16_t count) override;
  bool Finish() override;

  uint16_t Address() const { return address_; }

 private:
  bool WriteLine(std::string_view line);

  ObjectKind kind_;
  std::unique_ptr<OutputSink> sink_;
  uint16_t address_ = kStartAddress;
  std::array<uint8_t, kRecordBytes> pending_{};
  int count_ = 0;
  bool failed_ = false;
  bool finished_ = false;
  std::string line_;
};

}  // namespace tarn_reference
