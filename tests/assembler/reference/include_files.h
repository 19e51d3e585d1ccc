#pragma once
// How INCLUDE files are opened and read. The driver goes through this
// interface only: the program serves files from disk, tests from memory.

#include <memory>
#include <string>

namespace tarn_reference {

class IncludeFile {
 public:
  virtual ~IncludeFile() = default;
  // Next line without its line end, at most maxChars characters kept (the
  // rest of a longer line is skipped). False at the end of the file.
  virtual bool ReadLine(std::string& line, std::size_t maxChars) = 0;
  // True once a read failed for a reason other than the end of the file.
  virtual bool ReadFailed() const = 0;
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

}  // namespace tarn_reference
