#include "assembler/include_files.h"

#include <sys/stat.h>

#include <cstdio>

namespace tarn {
namespace {

class DiskIncludeFile final : public IncludeFile {
 public:
  explicit DiskIncludeFile(std::FILE* file) : file_(file) {}
  ~DiskIncludeFile() override { std::fclose(file_); }
  DiskIncludeFile(const DiskIncludeFile&) = delete;
  DiskIncludeFile& operator=(const DiskIncludeFile&) = delete;

  bool ReadLine(std::string& line, std::size_t maxChars) override {
    line.clear();
    if (atEnd_) return false;
    int c = std::getc(file_);
    // A Ctrl-Z after the last line ends the text; it is no line of its own.
    if (c == EOF || c == 0x1A) return Finish();
    // Characters beyond maxChars are read and dropped, so a huge line costs
    // time but no memory.
    while (c != EOF && c != '\n') {
      if (c == 0x1A) {  // DOS end of text
        atEnd_ = true;
        break;
      }
      if (line.size() < maxChars) line.push_back(static_cast<char>(c));
      c = std::getc(file_);
    }
    if (c == EOF) Finish();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return !failed_ || !line.empty();
  }

  bool ReadFailed() const override { return failed_; }

 private:
  bool Finish() {
    atEnd_ = true;
    failed_ = std::ferror(file_) != 0;
    return false;
  }
  std::FILE* file_;
  bool atEnd_ = false;
  bool failed_ = false;
};

}  // namespace

IncludeOpenResult DiskIncludeOpener::Open(const std::string& name) {
  IncludeOpenResult result;
  struct stat info {};
  if (name.empty() || ::stat(name.c_str(), &info) != 0) {
    result.status = IncludeOpenStatus::kNotFound;
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.status = IncludeOpenStatus::kNotAFile;  // folders, devices, pipes
    return result;
  }
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    result.status = IncludeOpenStatus::kUnreadable;
    return result;
  }
  result.status = IncludeOpenStatus::kOpened;
  result.file = std::make_unique<DiskIncludeFile>(file);
  return result;
}

}  // namespace tarn
