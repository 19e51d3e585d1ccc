#pragma once
// How INCLUDE files are opened and read. The driver goes through this
// interface only: the program serves files from disk, tests from memory.

#include <memory>
#include <string>
#include <string_view>

#include "assembler/line_source.h"

namespace tarn {

class IncludeFile {
 public:
  virtual ~IncludeFile() = default;
  // Next line without its line end, at most maxChars characters kept (the
  // rest of a longer line is skipped). False at the end of the file.
  virtual bool ReadLine(std::string& line, std::size_t maxChars) = 0;
  // The same as a view. A file that holds its text points into it (valid
  // while the file is open); any other reads into buffer, which the caller
  // keeps as long as it uses the line.
  virtual bool ViewLine(std::string_view& line, std::string& buffer, std::size_t maxChars) {
    const bool read = ReadLine(buffer, maxChars);
    line = buffer;
    return read;
  }
  // True once a read failed for a reason other than the end of the file.
  virtual bool ReadFailed() const = 0;
};

// A file read whole, its lines split as the main source's are and handed
// out in place.
class TextIncludeFile final : public IncludeFile {
 public:
  explicit TextIncludeFile(std::string&& text) { lines_.TakeText(std::move(text)); }
  bool ReadLine(std::string& line, std::size_t maxChars) override;
  bool ViewLine(std::string_view& line, std::string& buffer, std::size_t maxChars) override;
  bool ReadFailed() const override { return false; }

 private:
  MemoryLineSource lines_;
  LineSource::LineRef at_ = nullptr;
  bool started_ = false;
};

enum class IncludeOpenStatus { kOpened, kNotFound, kNotAFile, kUnreadable };

struct IncludeOpenResult {
  IncludeOpenStatus status = IncludeOpenStatus::kNotFound;
  std::unique_ptr<IncludeFile> file;
  // The file as opened, when that differs from the name asked for (another
  // case of it); empty means the name as asked.
  std::string openedName;
};

class IncludeOpener {
 public:
  virtual ~IncludeOpener() = default;
  virtual IncludeOpenResult Open(const std::string& name) = 0;
};

}  // namespace tarn
