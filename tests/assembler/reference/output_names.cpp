#include "tests/assembler/reference/output_names.h"

#include <filesystem>

namespace tarn_reference {

// Name arithmetic only; nothing is looked up on disk.
std::string OutputFileName(const std::string& sourceName, std::string_view extension) {
  std::filesystem::path path(sourceName);
  path.replace_extension(std::filesystem::path(std::string(extension)));
  return path.string();
}

}  // namespace tarn_reference
