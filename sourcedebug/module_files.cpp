/*
 * Turns a module name from a map into an ordered list of paths and picks the first that is a
 * regular file. Building the list never touches the disk; only the final search does, so the order
 * decides which of several existing spellings wins.
 */
#include "sourcedebug/module_files.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zev {
namespace {

// The cast keeps bytes from $80 up from counting as negative and being trimmed as blanks.
std::string TrimRight(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

std::string CaseOf(std::string text, bool upper) {
  for (char& c : text)
    c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                : std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void AddCandidate(std::vector<std::filesystem::path>& list, const std::filesystem::path& folder,
                  const std::string& name) {
  if (name.empty()) return;
  std::filesystem::path path(name);
  if (path.is_relative()) path = folder / path;
  // An absolute name ignores the folder, so both rounds of the caller produce the same paths; the
  // repeats are dropped here.
  if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

}  // namespace

std::vector<std::filesystem::path> ModuleFileCandidates(const std::filesystem::path& folder,
                                                        std::string_view moduleName) {
  const std::string written = TrimRight(std::string(moduleName));
  std::string slashed = written;
  std::replace(slashed.begin(), slashed.end(), '\\', '/');
  std::vector<std::filesystem::path> list;
  AddCandidate(list, folder, written);
  // Last, a relative name from the root, where a map made on DOS also
  // looked (the root of the current drive).
  for (const std::filesystem::path& base : {folder, std::filesystem::path("/")}) {
    // For SRC\Main.ASM each base gets SRC/Main.ASM, SRC/MAIN.ASM, src/main.asm and SRC/main.asm.
    AddCandidate(list, base, slashed);
    for (bool upper : {true, false}) AddCandidate(list, base, CaseOf(slashed, upper));
    // The folders as written, only the file name in another case.
    const std::size_t cut = slashed.rfind('/') + 1;  // 0 when there is no folder
    for (bool upper : {true, false})
      AddCandidate(list, base, slashed.substr(0, cut) + CaseOf(slashed.substr(cut), upper));
  }
  return list;
}

std::optional<std::filesystem::path> FindModuleFile(const std::filesystem::path& folder,
                                                    std::string_view moduleName) {
  for (const auto& candidate : ModuleFileCandidates(folder, moduleName)) {
    // With an error code, a failing check counts as not found instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

}  // namespace zev
