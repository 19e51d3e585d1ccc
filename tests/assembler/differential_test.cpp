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

// A source long enough for five-digit line numbers and many pages, in the
// option sets that change the listing's columns.
DiffSource LongSource() {
  DiffSource source;
  source.main = " MACRO MOVE\n LDA %1\n STA %2\n$MACROEND\n";
  for (int i = 0; i < 12000; ++i) {
    const std::string n = std::to_string(i);
    if (i % 40 == 0) source.main += " ORG $0200\n";
    switch (i % 6) {
      case 0: source.main += "V" + n + " EQU " + std::to_string(i % 256) + "\n"; break;
      case 1: source.main += "\tLDA\t#$12\n"; break;
      case 2: source.main += " MOVE $80,$81\n"; break;
      case 3: source.main += "* " + std::string(120, 'c') + "\n"; break;
      case 4: source.main += "L" + n + " NOP\n"; break;
      case 5: source.main += " DB 1,'Ab',{V" + std::to_string(i - 5) + "+1}\n"; break;
    }
  }
  source.main += " END\n";
  return source;
}

TEST(Differential, AListingPastLineTenThousandAsTheReferenceWritesIt) {
  struct OptionCase {
    const char* name;
    bool cycles, macrosShown, intelHex;
  };
  for (const OptionCase& c : {OptionCase{"plain", false, false, false}, OptionCase{"cycles and macros", true, true, false},
                              OptionCase{"Intel HEX", false, false, true}}) {
    SCOPED_TRACE(c.name);
    DiffSource source = LongSource();
    source.cycles = c.cycles;
    source.macrosShown = c.macrosShown;
    source.intelHex = c.intelHex;
    const DiffOutputs expected = tarn_reference::AssembleInMemory(source);
    ASSERT_EQ(expected.status, 0) << Describe(expected);
    const DiffOutputs actual = tarn::AssembleInMemory(source);
    EXPECT_EQ(actual.object, expected.object);
    EXPECT_TRUE(actual.listing == expected.listing) << "listing differs";
    EXPECT_EQ(actual.map, expected.map);
    EXPECT_TRUE(actual == expected) << Describe(actual);
  }
}

// Empty INCLUDE files (one with only a Ctrl-Z) with their lines listed:
// each is read as one empty line, in place as well as through a copy.
TEST(Differential, EmptyIncludeFilesAsTheReferenceListsThem) {
  DiffSource source;
  source.main = " NOP\n INCLUDE \"empty.inc\"\n INCLUDE 'eof.inc'\n TAX\n END\n";
  source.includes = {{"empty.inc", ""}, {"eof.inc", "\x1A NOP\n"}};
  source.includesShown = true;
  const DiffOutputs expected = tarn_reference::AssembleInMemory(source);
  ASSERT_EQ(expected.status, 0) << Describe(expected);
  tarn::TextIncludes inPlace(source.includes);
  EXPECT_TRUE(tarn::AssembleInMemory(source) == expected);
  const DiffOutputs viewed = tarn::AssembleInMemory(source, inPlace);
  EXPECT_TRUE(viewed == expected) << Describe(viewed) << "\n" << viewed.listing;
}

}  // namespace
}  // namespace tarn::testing
