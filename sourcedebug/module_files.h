#pragma once
// Module names of the debug map as files on disk: the assembler writes the
// names as they were opened; a map made on DOS may hold backslashes and
// upper case.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace zev {

// The candidates for a module name of the map, in the order they are tried:
// the name as written (relative names under `folder`), with '\' turned to
// '/', then the whole name and its last part in upper and in lower case;
// then the same from the root for a relative name.
std::vector<std::filesystem::path> ModuleFileCandidates(const std::filesystem::path& folder,
                                                        std::string_view moduleName);
// The first candidate that is a regular file.
std::optional<std::filesystem::path> FindModuleFile(const std::filesystem::path& folder,
                                                    std::string_view moduleName);

}  // namespace zev
