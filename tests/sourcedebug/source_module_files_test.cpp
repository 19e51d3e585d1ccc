// Module names of the map as files on a case-sensitive file system: the
// name as written wins; DOS separators and upper-case names still find the
// file the workbench wrote.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "map_bytes.h"
#include "sourcedebug/module_files.h"

namespace zev {
namespace {

using testing::TempDir;

TEST(ModuleFiles, NameAsWrittenThenSlashesThenCase) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "lib");
  for (const char* name : {"main.asm", "MAIN.ASM", "lib/ports.inc", "UPPER.INC", "Mixed.Asm"})
    dir.Write(name, "x\n");
  struct Case {
    const char* module;
    const char* found;  // relative to the folder; "" when none
  };
  const std::vector<Case> cases{
      {"main.asm", "main.asm"},          // exists as written: never upper-cased
      {"MAIN.ASM", "MAIN.ASM"},
      {"lib\\ports.inc", "lib/ports.inc"},
      {"LIB\\PORTS.INC", "lib/ports.inc"},
      {"upper.inc", "UPPER.INC"},
      {"lib\\PORTS.INC", "lib/ports.inc"},  // folder as written, file name lower-cased
      {"main.asm   ", "main.asm"},        // blanks after the name
      {"mixed.asm", ""},                 // neither all upper nor all lower
      {"absent.asm", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    const auto found = FindModuleFile(dir.path(), c.module);
    if (std::string(c.found).empty()) {
      EXPECT_FALSE(found.has_value());
    } else {
      ASSERT_TRUE(found.has_value());
      EXPECT_EQ(*found, dir.path() / c.found);
    }
  }
}

// A relative name not found under the folder is looked for from the root
// last, as DOS looked in the root of the current drive.
TEST(ModuleFiles, RelativeNameIsTriedFromTheRootLast) {
  const auto candidates = ModuleFileCandidates("/work/proj", "SRC\\MAIN.ASM");
  ASSERT_FALSE(candidates.empty());
  EXPECT_EQ(candidates.front(), std::filesystem::path("/work/proj/SRC\\MAIN.ASM"));
  EXPECT_EQ(candidates.back(), std::filesystem::path("/SRC/main.asm"));
  const auto rooted = std::find(candidates.begin(), candidates.end(), std::filesystem::path("/SRC/MAIN.ASM"));
  ASSERT_NE(rooted, candidates.end());
  for (auto c = candidates.begin(); c != rooted; ++c) EXPECT_EQ(c->string().rfind("/work/proj/", 0), 0U) << *c;
  // An absolute name is itself only.
  EXPECT_EQ(ModuleFileCandidates("/work/proj", "/src/main.asm").front(), std::filesystem::path("/src/main.asm"));
}

TEST(ModuleFiles, FolderIsNoModuleFileAndAbsoluteNamesStayAbsolute) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "src.asm");
  EXPECT_FALSE(FindModuleFile(dir.path(), "src.asm").has_value());
  const auto file = dir.Write("abs.asm", "x\n");
  TempDir other;
  EXPECT_EQ(FindModuleFile(other.path(), file.string()), file);
}

}  // namespace
}  // namespace zev
