#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "sourcedebug/debug_map.h"
#include "tests/sourcedebug/map_bytes.h"

namespace zev {
namespace {

using testing::AddModules;
using testing::AddRecord;
using testing::Bytes;
using testing::MapHeader;
using testing::TempDir;

// The assembler's output for a few lines: an unlabelled NOP at $0200, a
// LOOP BRA LOOP on line 3 at $0205 and FIVE EQU 5.
Bytes SmallMap() {
  Bytes bytes = MapHeader(3);
  AddModules(bytes, {"prog.asm"});
  AddRecord(bytes, 0x0200, 1, 1, "");
  AddRecord(bytes, 0x0205, 1, 3, "LOOP");
  AddRecord(bytes, 5, 0, 0, "FIVE");
  return bytes;
}

TEST(MapLoader, ReadsTheAssemblersBytesExactly) {
  TempDir dir;
  // Written out by hand from the format, not through the helpers.
  Bytes bytes;
  testing::Append(bytes, "Quenbrookvantrels Map File", false);
  for (int b : {0x1A, 0x00, 0x02, 0x01}) bytes.push_back(b);
  testing::Append(bytes, "prog.asm", true);
  for (int b : {0x00, 0x02, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00}) bytes.push_back(b);
  for (int b : {0x05, 0x02, 0x00, 0x00, 0x01, 0x00, 0x03}) bytes.push_back(b);
  testing::Append(bytes, "LOOP", true);

  DebugMap map;
  const auto result = map.LoadMap(dir.Write("prog.map", bytes));
  ASSERT_EQ(result.status, MapLoadStatus::Loaded);
  EXPECT_FALSE(result.truncated);
  EXPECT_TRUE(map.MapLoaded());
  EXPECT_EQ(map.Modules().Count(), 1);
  EXPECT_EQ(map.Modules().Name(1), "prog.asm");
  ASSERT_EQ(map.Records().size(), 2u);
  EXPECT_EQ(map.Records()[0].address, 0x0200u);
  EXPECT_EQ(map.Records()[0].name, "");
  EXPECT_EQ(map.Records()[1].address, 0x0205u);
  EXPECT_EQ(map.Records()[1].module, 1);
  EXPECT_EQ(map.Records()[1].line, 3);
  EXPECT_EQ(map.Records()[1].name, "LOOP");
}

TEST(MapLoader, KeepsModuleNamesAndLineNumbersInOrder) {
  TempDir dir;
  Bytes bytes = MapHeader(2);
  const std::string longName(60, 'n');
  AddModules(bytes, {"main.asm", "defs.inc", longName});
  AddRecord(bytes, 0x0300, 3, 0x1234, "");
  AddRecord(bytes, 0x12345678, 2, 7, "WIDE");
  DebugMap map;
  ASSERT_EQ(map.LoadMap(dir.Write("m.map", bytes)).status, MapLoadStatus::Loaded);
  EXPECT_EQ(map.Modules().Name(2), "defs.inc");
  EXPECT_EQ(map.Modules().Name(3), std::string(50, 'n'));
  EXPECT_EQ(map.Modules().Name(4), "");
  EXPECT_EQ(map.Records()[0].line, 0x1234);
  EXPECT_EQ(map.Records()[1].address, 0x12345678u);
}

struct BadMapCase {
  const char* what;
  Bytes bytes;
};

std::string CaseName(const ::testing::TestParamInfo<BadMapCase>& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

class MapLoaderRejects : public ::testing::TestWithParam<BadMapCase> {};

TEST_P(MapLoaderRejects, FileAndLeavesNoMap) {
  TempDir dir;
  DebugMap map;
  ASSERT_EQ(map.LoadMap(dir.Write("good.map", SmallMap())).status, MapLoadStatus::Loaded);
  const auto result = map.LoadMap(dir.Write("bad.map", GetParam().bytes));
  EXPECT_EQ(result.status, MapLoadStatus::Invalid) << GetParam().what;
  EXPECT_FALSE(map.MapLoaded());
  EXPECT_TRUE(map.Records().empty());
  EXPECT_EQ(map.Modules().Count(), 0);
  EXPECT_EQ(map.NameForAddress(0x205), "0205");
}

Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes WithByte(Bytes bytes, std::size_t at, uint8_t value) {
  bytes[at] = value;
  return bytes;
}

Bytes TooManyModules() {
  Bytes bytes = MapHeader(0);
  AddModules(bytes, std::vector<std::string>(33, "a.asm"));
  return bytes;
}

Bytes RecordNameTooLong() {
  Bytes bytes = MapHeader(1);
  AddModules(bytes, {"a.asm"});
  AddRecord(bytes, 0x200, 1, 1, std::string(247, 'A'));
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapLoaderRejects,
    ::testing::Values(BadMapCase{"empty file", {}},
                      BadMapCase{"26 bytes: magic only", Cut(MapHeader(0), 26)},
                      BadMapCase{"27 bytes: magic and $1A", Cut(MapHeader(0), 27)},
                      BadMapCase{"28 bytes: half a count", Cut(MapHeader(0), 28)},
                      BadMapCase{"magic in lower case", WithByte(SmallMap(), 0, 'q')},
                      BadMapCase{"magic off by its last letter", WithByte(SmallMap(), 25, 'f')},
                      BadMapCase{"module name without terminator", Cut(SmallMap(), 35)},
                      BadMapCase{"33 modules", TooManyModules()},
                      BadMapCase{"record name over 246 characters", RecordNameTooLong()},
                      BadMapCase{"text file", Bytes(100, 'x')}),
    CaseName);

TEST(MapLoader, HeaderWithoutFileTableLoadsEmpty) {
  // What the assembler leaves after an assembly that stopped in pass 1, and
  // a file table with no modules at all.
  TempDir dir;
  Bytes moduleless = MapHeader(0);
  moduleless.push_back(0);
  for (const Bytes& bytes : {MapHeader(0), moduleless}) {
    DebugMap map;
    const auto result = map.LoadMap(dir.Write("empty.map", bytes));
    ASSERT_EQ(result.status, MapLoadStatus::Loaded);
    EXPECT_FALSE(result.truncated);
    EXPECT_TRUE(map.Records().empty());
    EXPECT_EQ(map.NameForAddress(0x200), "0200");
    EXPECT_FALSE(map.LineForAddress(0x200));
    EXPECT_FALSE(map.AddressForName("LOOP"));
  }
}

TEST(MapLoader, CountThatLiesNeverStoresMoreOrLessThanIsThere) {
  TempDir dir;
  DebugMap map;

  Bytes tooFew = SmallMap();
  tooFew[28] = 9;  // claims nine records, holds three
  auto result = map.LoadMap(dir.Write("few.map", tooFew));
  ASSERT_EQ(result.status, MapLoadStatus::Loaded);
  EXPECT_TRUE(result.truncated);
  EXPECT_EQ(map.Records().size(), 3u);
  EXPECT_EQ(map.NameForAddress(5), "FIVE            ");

  Bytes tooMany = SmallMap();
  tooMany[28] = 1;  // claims one record, holds three
  result = map.LoadMap(dir.Write("many.map", tooMany));
  ASSERT_EQ(result.status, MapLoadStatus::Loaded);
  EXPECT_TRUE(result.extraRecords);
  EXPECT_EQ(map.Records().size(), 1u);
  EXPECT_FALSE(map.AddressForName("LOOP"));
}

TEST(MapLoader, LastRecordCutOffIsDropped) {
  TempDir dir;
  const Bytes whole = SmallMap();
  // Cut inside the fixed part of the last record, then inside its name.
  for (std::size_t drop : {9u, 2u}) {
    DebugMap map;
    const auto result = map.LoadMap(dir.Write("cut.map", Cut(whole, whole.size() - drop)));
    ASSERT_EQ(result.status, MapLoadStatus::Loaded);
    EXPECT_TRUE(result.truncated);
    EXPECT_EQ(map.Records().size(), 2u);
    EXPECT_EQ(map.NameForAddress(0x205), "LOOP            ");
  }
}

TEST(MapLoader, MissingFileIsInvalidAndClearMapForgetsEverything) {
  TempDir dir;
  DebugMap map;
  ASSERT_EQ(map.LoadMap(dir.Write("a.map", SmallMap())).status, MapLoadStatus::Loaded);
  map.AddTemporarySymbol("TEMP", 0x300);
  map.ClearMap();
  EXPECT_FALSE(map.MapLoaded());
  EXPECT_EQ(map.Modules().Name(1), "");
  EXPECT_EQ(map.NameForAddress(0x205), "0205");
  EXPECT_EQ(map.NameForAddress(0x300), "TEMP            ");  // temporary symbols stay
  EXPECT_EQ(map.LoadMap(dir.path() / "none.map").status, MapLoadStatus::Invalid);
  EXPECT_EQ(map.LoadMap(dir.path()).status, MapLoadStatus::Invalid);
  // A pipe with nobody writing: refused at once, not waited on.
  const auto fifo = dir.path() / "pipe.map";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(map.LoadMap(fifo).status, MapLoadStatus::Invalid);
  EXPECT_EQ(InvalidMapMessage("x.map"), "Invalid map file : x.map");
}

// Where the sources of a map read from another folder are looked for last.
TEST(MapLoader, RemembersTheFolderOfTheLoadedFileOnly) {
  TempDir dir;
  DebugMap map;
  std::filesystem::create_directory(dir.path() / "work");
  ASSERT_EQ(map.LoadMap(dir.Write("work/a.map", SmallMap())).status, MapLoadStatus::Loaded);
  EXPECT_EQ(map.MapFolder(), std::filesystem::absolute(dir.path() / "work"));
  map.ClearMap();
  EXPECT_TRUE(map.MapFolder().empty());
  ASSERT_EQ(map.LoadMap(dir.Write("b.map", SmallMap())).status, MapLoadStatus::Loaded);
  EXPECT_EQ(map.LoadMap(dir.path() / "none.map").status, MapLoadStatus::Invalid);
  EXPECT_TRUE(map.MapFolder().empty());
  const Bytes bytes = SmallMap();
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(map.LoadMap(in).status, MapLoadStatus::Loaded);
  EXPECT_TRUE(map.MapFolder().empty());
}

// Every clear of a loaded map, CLEARMAP or the one before a new load, runs
// the hook while the old map is still there (its window leaves with it).
TEST(MapLoader, ClearHookSeesTheOldMapOnEveryClear) {
  TempDir dir;
  const auto file = dir.Write("a.map", SmallMap());
  DebugMap map;
  std::vector<std::string> seen;
  map.SetClearHook([&] { seen.push_back(map.MapLoaded() ? map.NameForAddress(0x205) : "none"); });
  map.ClearMap();                 // nothing loaded: no hook
  map.LoadMap(file);              // first load: nothing to clear
  map.LoadMap(file);              // the reload clears first
  map.LoadMap(dir.path() / "none.map");  // a failed load still clears
  map.ClearMap();                 // already cleared
  map.LoadMap(file);
  map.ClearMap();
  EXPECT_EQ(seen, (std::vector<std::string>{"LOOP            ", "LOOP            ", "LOOP            "}));
}

}  // namespace
}  // namespace zev

namespace zev {
namespace {

// Bytes already in memory load as the same file from disk would: the
// same records, and a short or foreign file rejected the same way.
TEST(MapLoader, LoadsFromMemoryAsFromTheFile) {
  TempDir dir;
  const Bytes small = SmallMap();
  const Bytes headerOnly(small.begin(), small.begin() + 27);
  for (const Bytes& bytes : {small, headerOnly, Bytes{'Q', 'u'}}) {
    DebugMap fromFile, fromMemory;
    const auto onDisk = fromFile.LoadMap(dir.Write("prog.map", bytes));
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    const auto inMemory = fromMemory.LoadMap(in);
    EXPECT_EQ(inMemory.status, onDisk.status);
    EXPECT_EQ(inMemory.truncated, onDisk.truncated);
    ASSERT_EQ(fromMemory.Records().size(), fromFile.Records().size());
    for (std::size_t i = 0; i < fromFile.Records().size(); ++i)
      EXPECT_EQ(fromMemory.Records()[i].name, fromFile.Records()[i].name);
  }
}

}  // namespace
}  // namespace zev
