/*
 * Writes the binary debug map to an OutputSink front to back, with at most one patch at the end.
 * The constructor puts the header, WriteFileTable a zero count and the file names, WriteRecord one
 * record per call, and Finish fills in the real count and closes the sink. Records are refused
 * until the table has been started, and after one failed write Put refuses all later ones.
 */
#include "assembler/map_writer.h"

#include <algorithm>

namespace tarn {

namespace {

std::string BigEndian16(uint32_t value) {
  return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

}  // namespace

MapWriter::MapWriter(std::unique_ptr<OutputSink> sink) : sink_(std::move(sink)) {
  std::string header(kMagic);
  header += '\x1A';
  Put(header);
}

bool MapWriter::Put(std::string_view bytes) {
  if (finished_ || failed_) return false;
  if (sink_->Write(bytes)) return true;
  failed_ = true;
  return false;
}

bool MapWriter::WriteFileTable(const std::vector<std::string>& fileNames) {
  if (tableWritten_) return false;
  tableWritten_ = true;
  const std::size_t count = std::min(fileNames.size(), kMaxFiles);
  std::string table = BigEndian16(0);
  table += static_cast<char>(count);
  for (std::size_t i = 0; i < count; ++i) {
    table.append(fileNames[i], 0, kMaxFileName);
    table += '\0';
  }
  return Put(table);
}

bool MapWriter::WriteRecord(uint32_t value, uint8_t fileNumber, uint16_t line,
                            std::string_view name) {
  if (!tableWritten_) return false;
  // A full map drops the record but still reports success, so the limit does not look like a write
  // error.
  if (recordCount_ >= kMaxRecords) return !failed_;
  // Seven fixed bytes, the name and its NUL: the name LOOP gives 7 + 4 + 1 = 12 bytes.
  char record[7 + kMaxLabel + 1];
  for (int i = 0; i < 4; ++i) record[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  record[4] = static_cast<char>(fileNumber);
  record[5] = static_cast<char>(line >> 8);
  record[6] = static_cast<char>(line & 0xFF);
  name = name.substr(0, kMaxLabel);
  name.copy(record + 7, name.size());
  record[7 + name.size()] = '\0';
  if (!Put(std::string_view(record, 8 + name.size()))) return false;
  ++recordCount_;
  return true;
}

bool MapWriter::Finish() {
  if (finished_) return !failed_;
  // Stopped in pass 1: no file table, only the two count bytes (zero).
  bool ok = tableWritten_ ? (!failed_ && sink_->Patch(kCountOffset, BigEndian16(recordCount_)))
                          : Put(BigEndian16(0));
  if (!ok) failed_ = true;
  finished_ = true;
  const bool closed = sink_->Close();
  return ok && closed;
}

}  // namespace tarn
