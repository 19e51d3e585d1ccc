#include "tests/assembler/driver_fakes.h"

namespace tarn::testing {
namespace {

class MemoryIncludeFile final : public IncludeFile {
 public:
  explicit MemoryIncludeFile(std::string text) : source_(text) {}
  bool ReadLine(std::string& line, std::size_t maxChars) override {
    LineSource::LineRef ref = started_ ? source_.NextLine(at_) : source_.FirstLineOf();
    started_ = true;
    if (ref == nullptr) {
      line.clear();
      return false;
    }
    at_ = ref;
    std::size_t n = static_cast<std::size_t>(source_.LineLength(ref));
    line.assign(source_.LineChars(ref), n < maxChars ? n : maxChars);
    return true;
  }
  bool ReadFailed() const override { return false; }

 private:
  MemoryLineSource source_;
  LineSource::LineRef at_ = nullptr;
  bool started_ = false;
};

}  // namespace

IncludeOpenResult MemoryIncludes::Open(const std::string& name) {
  IncludeOpenResult result;
  if (folders.count(name) != 0) {
    result.status = IncludeOpenStatus::kNotAFile;
  } else if (unreadable.count(name) != 0) {
    result.status = IncludeOpenStatus::kUnreadable;
  } else if (auto at = files.find(name); at != files.end()) {
    opened.push_back(name);
    result.status = IncludeOpenStatus::kOpened;
    result.file = std::make_unique<MemoryIncludeFile>(at->second);
  } else {
    result.status = IncludeOpenStatus::kNotFound;
  }
  return result;
}

}  // namespace tarn::testing
