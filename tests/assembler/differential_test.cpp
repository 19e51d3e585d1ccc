// Every output byte of the assembler against the reference kept from before
// its speed work, on generated sources: object, listing, debug map and the
// result, for every option.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "assembler/assembler.h"
#include "assembler/listing_writer.h"
#include "assembler/map_writer.h"
#include "assembler/object_writer.h"
#include "assembler/operation_table.h"
#include "assembler/output_sink.h"
#include "tests/assembler/differential_sources.h"
#include "tests/assembler/reference/assembler.h"
#include "tests/assembler/reference/listing_writer.h"
#include "tests/assembler/reference/map_writer.h"
#include "tests/assembler/reference/object_writer.h"
#include "tests/assembler/reference/operation_table.h"
#include "tests/assembler/reference/output_sink.h"

namespace tarn {
#include "tests/assembler/memory_assembly.inc"

// INCLUDE files held whole and read in place, as the program reads them.
class TextIncludes final : public IncludeOpener {
 public:
  explicit TextIncludes(const std::map<std::string, std::string>& files) : files_(files) {}
  IncludeOpenResult Open(const std::string& name) override {
    IncludeOpenResult result;
    auto at = files_.find(name);
    if (at == files_.end()) return result;
    result.status = IncludeOpenStatus::kOpened;
    result.file = std::make_unique<TextIncludeFile>(std::string(at->second));
    return result;
  }

 private:
  const std::map<std::string, std::string>& files_;
};
}  // namespace tarn

namespace tarn_reference {
#include "tests/assembler/memory_assembly.inc"
}  // namespace tarn_reference

namespace tarn::testing {
namespace {

constexpr uint32_t kSources = 1500;

std::string Describe(const DiffOutputs& out) {
  return "status " + std::to_string(out.status) + " line " + std::to_string(out.line) + " " + out.fileName + " " +
         out.message + " opened " + out.opened;
}

TEST(Differential, EveryOutputByteAsTheReferenceWritesIt) {
  int failures = 0;
  int errors = 0;
  for (uint32_t seed = 1; seed <= kSources && failures < 3; ++seed) {
    const DiffSource source = GenerateDiffSource(seed);
    const DiffOutputs expected = tarn_reference::AssembleInMemory(source);
    if (expected.status != 0) ++errors;
    tarn::TextIncludes inPlace(source.includes);
    for (const bool viewed : {false, true}) {
      const DiffOutputs actual = viewed ? tarn::AssembleInMemory(source, inPlace) : tarn::AssembleInMemory(source);
      if (actual == expected) continue;
      ++failures;
      ADD_FAILURE() << "seed " << seed << (viewed ? " (INCLUDE files read in place)" : "") << "\nexpected "
                    << Describe(expected) << "\nactual   " << Describe(actual)
                    << (actual.object != expected.object ? "\nobject differs" : "")
                    << (actual.listing != expected.listing ? "\nlisting differs" : "")
                    << (actual.map != expected.map ? "\nmap differs" : "") << "\nsource:\n"
                    << source.main;
    }
  }
  // The sources reach both the end and every kind of failure.
  EXPECT_GT(errors, static_cast<int>(kSources / 6));
  EXPECT_LT(errors, static_cast<int>(kSources * 3 / 4));
}

}  // namespace
}  // namespace tarn::testing
