// The layering of the kit: which folder may include which. The table is the
// one place the allowed directions are written; a folder that includes a
// folder not listed for it fails here, naming the file and the line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  std::string_view folder;
  std::vector<std::string_view> mayInclude;  // besides the folder itself
};

// An arrow means "may include". Folders not made yet are listed so that
// they start out right.
const std::array<Layer, 14> kLayers{{
    {"platform", {}},
    {"textui", {"platform"}},
    {"assembler", {}},
    {"simcore", {}},
    {"editor", {"platform", "textui", "assembler"}},
    {"serial", {"platform", "textui", "editor"}},
    {"workbench", {"platform", "textui", "assembler", "editor", "serial"}},
    {"sourcedebug", {"simcore", "platform"}},
    {"pod", {"simcore", "platform", "textui"}},
    {"commands", {"simcore", "sourcedebug", "pod", "platform", "textui"}},
    {"screen", {"commands", "simcore", "sourcedebug", "pod", "platform", "textui"}},
    // The zev05k program's entry: any simulator folder.
    {"simulator", {"simcore", "sourcedebug", "pod", "commands", "screen", "platform", "textui"}},
    // Tests, benchmarks and fuzz targets may include anything.
    {"tests", {"*"}},
    {"fuzz", {"*"}},
}};

const Layer* FindLayer(std::string_view folder) {
  for (const Layer& layer : kLayers)
    if (layer.folder == folder) return &layer;
  return nullptr;
}

bool Allowed(const Layer& layer, std::string_view included) {
  if (included == layer.folder) return true;
  const auto& allowed = layer.mayInclude;
  return std::find(allowed.begin(), allowed.end(), included) != allowed.end() ||
         std::find(allowed.begin(), allowed.end(), "*") != allowed.end();
}

struct Include {
  std::string file;
  int line = 0;
  std::string folder;  // the first part of the included path
};

// The project includes of a source file: #include "folder/name.h".
std::vector<Include> ProjectIncludes(const fs::path& file) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)re");
  std::vector<Include> found;
  std::ifstream in(file);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::smatch match;
    if (std::regex_search(text, match, kInclude)) found.push_back({file.string(), number, match[1]});
  }
  return found;
}

bool IsSource(const fs::path& file) {
  const auto extension = file.extension();
  return extension == ".h" || extension == ".cpp" || extension == ".hpp";
}

std::vector<std::string> Violations(const fs::path& root) {
  std::vector<std::string> problems;
  for (const Layer& layer : kLayers) {
    if (layer.folder == "tests") continue;
    const fs::path folder = root / layer.folder;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      for (const Include& include : ProjectIncludes(entry.path())) {
        if (!fs::is_directory(root / include.folder)) continue;  // a system header such as "sys/..."
        if (FindLayer(include.folder) == nullptr || !Allowed(layer, include.folder))
          problems.push_back(fs::relative(include.file, root).string() + ":" + std::to_string(include.line) +
                             ": " + std::string(layer.folder) + "/ must not include " + include.folder + "/");
      }
    }
  }
  return problems;
}

TEST(Layering, EveryFolderIncludesOnlyTheFoldersBelowIt) {
  const std::vector<std::string> problems = Violations(KIT_SOURCE_DIR);
  std::string report;
  for (const std::string& problem : problems) report += problem + "\n";
  EXPECT_TRUE(problems.empty()) << report;
}

TEST(Layering, EveryLibraryFolderHasALayer) {
  // A new folder with a CMakeLists.txt must get its line in the table.
  for (const auto& entry : fs::directory_iterator(KIT_SOURCE_DIR)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory() || !fs::exists(entry.path() / "CMakeLists.txt")) continue;
    if (name == "bench" || name.starts_with("build")) continue;
    EXPECT_NE(FindLayer(name), nullptr) << name << "/ is not in the layering table";
  }
}

TEST(Layering, TheCheckSeesAForbiddenInclude) {
  const fs::path root = fs::temp_directory_path() / ("kit_layering_" + std::to_string(::getpid()));
  fs::create_directories(root / "simcore");
  fs::create_directories(root / "screen");
  std::ofstream(root / "simcore" / "core.cpp") << "#include <vector>\n#include \"simcore/a.h\"\n  #include \"screen/x.h\"\n";
  const auto problems = Violations(root);
  fs::remove_all(root);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "simcore/core.cpp:3: simcore/ must not include screen/");
}

}  // namespace
