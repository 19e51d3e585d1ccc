/*
 * Answers an INCLUDE request from memory, testing folders, then unreadable names, then files, so a
 * name listed in several places gets the first match, and only a successful open is logged.
 */
#include "tests/assembler/driver_fakes.h"

namespace tarn::testing {

IncludeOpenResult MemoryIncludes::Open(const std::string& name) {
  IncludeOpenResult result;
  if (folders.count(name) != 0) {
    result.status = IncludeOpenStatus::kNotAFile;
  } else if (unreadable.count(name) != 0) {
    result.status = IncludeOpenStatus::kUnreadable;
  } else if (auto at = files.find(name); at != files.end()) {
    opened.push_back(name);
    result.status = IncludeOpenStatus::kOpened;
    result.file = std::make_unique<TextIncludeFile>(std::string(at->second));
  } else {
    result.status = IncludeOpenStatus::kNotFound;
  }
  return result;
}

}  // namespace tarn::testing
