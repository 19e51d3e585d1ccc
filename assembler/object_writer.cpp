#include "assembler/object_writer.h"

#include "assembler/output_text.h"

namespace tarn {

namespace {

// The two formats differ in the record head and in how the checksum is
// taken over count, address and data.
struct RecordFormat {
  std::string_view head;     // "S1" or ":"
  int countBias;             // S-records count address and checksum bytes too
  std::string_view type;     // Intel HEX record type after the address
  bool twosComplement;       // Intel: -sum; Motorola: ~sum
  std::string_view endLine;
};

constexpr RecordFormat kFormats[] = {
    {"S1", 3, "", false, "S9030000FC"},
    {":", 0, "00", true, ":00000001FF"},
};

const RecordFormat& FormatOf(ObjectKind kind) { return kFormats[static_cast<int>(kind)]; }

}  // namespace

std::string FormatObjectRecord(ObjectKind kind, uint16_t address, const uint8_t* data, int count) {
  std::string line;
  AppendObjectRecord(line, kind, address, data, count);
  return line;
}

void AppendObjectRecord(std::string& line, ObjectKind kind, uint16_t address, const uint8_t* data,
                        int count) {
  const RecordFormat& format = FormatOf(kind);
  const unsigned length = static_cast<unsigned>(count + format.countBias);
  unsigned sum = length + (address >> 8) + (address & 0xFF);
  char text[64];  // head, count, address, type, 16 bytes, checksum
  char* out = text;
  for (char c : format.head) *out++ = c;
  out = PutHex(out, length, 2);
  out = PutHex(out, address, 4);
  for (char c : format.type) *out++ = c;
  for (int i = 0; i < count; ++i) {
    out = PutHex(out, data[i], 2);
    sum += data[i];
  }
  const unsigned checksum = format.twosComplement ? (0x100 - (sum & 0xFF)) & 0xFF : 0xFF - (sum & 0xFF);
  out = PutHex(out, checksum, 2);
  line.append(text, static_cast<std::size_t>(out - text));
}

std::string_view ObjectEndLine(ObjectKind kind) { return FormatOf(kind).endLine; }

ObjectWriter::ObjectWriter(ObjectKind kind, std::unique_ptr<OutputSink> sink)
    : kind_(kind), sink_(std::move(sink)) {}

bool ObjectWriter::WriteLine(std::string_view line) {
  if (finished_) return false;
  const bool ok = sink_->Write(line) && sink_->Write(kLineEnd);
  if (!ok) failed_ = true;
  return ok;
}

bool ObjectWriter::EmitByte(uint8_t value) {
  pending_[count_++] = value;
  return count_ < kRecordBytes || FlushRecord();
}

bool ObjectWriter::FlushRecord() {
  if (count_ == 0) return true;
  line_.clear();
  AppendObjectRecord(line_, kind_, address_, pending_.data(), count_);
  address_ = static_cast<uint16_t>(address_ + count_);
  count_ = 0;
  return WriteLine(line_);
}

bool ObjectWriter::SetAddress(uint16_t address) {
  const bool ok = FlushRecord();
  address_ = address;
  return ok;
}

bool ObjectWriter::SkipAddress(uint16_t count) {
  const bool ok = FlushRecord();
  address_ = static_cast<uint16_t>(address_ + count);
  return ok;
}

bool ObjectWriter::Finish() {
  if (finished_) return !failed_;
  // After a lost record the end line would make a partial file look whole,
  // so it is written only while every write so far has succeeded.
  bool ok = FlushRecord();
  if (ok && !failed_) ok = WriteLine(ObjectEndLine(kind_));
  finished_ = true;
  const bool closed = sink_->Close();
  return ok && closed && !failed_;
}

}  // namespace tarn
