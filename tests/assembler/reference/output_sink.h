#pragma once
// Where an output writer puts its bytes. The disk form buffers and reports
// failures; the memory form lets tests read back exactly what was written.

#include <cstddef>
#include <string>
#include <string_view>

namespace tarn_reference {

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  virtual bool Write(std::string_view bytes) = 0;
  // Overwrites bytes already written (the map's record count at offset 27).
  virtual bool Patch(std::size_t offset, std::string_view bytes) = 0;
  // Flushes and closes. A sink in which any write failed returns false and
  // leaves nothing behind that could pass for a complete file.
  virtual bool Close() = 0;
};

// Collects everything in memory; a test can make writes fail from a chosen
// byte count on, as a full disk would.
class MemorySink : public OutputSink {
 public:
  explicit MemorySink(std::size_t capacity = std::string::npos) : capacity_(capacity) {}
  bool Write(std::string_view bytes) override;
  bool Patch(std::size_t offset, std::string_view bytes) override;
  bool Close() override;

  const std::string& Bytes() const { return bytes_; }
  bool Closed() const { return closed_; }
  bool Failed() const { return failed_; }

 private:
  std::string bytes_;
  std::size_t capacity_;
  bool closed_ = false;
  bool failed_ = false;
};

}  // namespace tarn_reference
