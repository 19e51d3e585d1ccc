/*
 * Drives a MapWriter over an in-memory sink and compares the bytes it produces: a 27-byte header,
 * a two-byte record count, a file table and then the records. The header appears on construction,
 * the file table has to come before the records, and Finish puts the real count in place and
 * closes the sink. The later tests cover the edges: no file table at all, more records than the
 * count can hold, and a sink that fills up.
 */
#include "assembler/map_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace tarn {
namespace {

using namespace std::string_literals;

const std::string kHeader = "Quenbrookvantrels Map File\x1A"s;

// The map owns the sink through the unique_ptr, while the raw pointer lets a test read the bytes.
// It must be declared before map, because members are initialised in declaration order and map's
// initialiser uses it.
struct MapFixture {
  MemorySink* sink = new MemorySink;
  MapWriter map{std::unique_ptr<OutputSink>(sink)};
};

TEST(MapWriterTest, WritesHeaderFileTableRecordsAndPatchedCount) {
  MapFixture f;
  EXPECT_EQ(f.sink->Bytes(), kHeader) << "the header is written on creation";
  ASSERT_TRUE(f.map.WriteFileTable({"nop.asm"}));
  ASSERT_TRUE(f.map.WriteRecord(0x0200, 1, 1, ""));  // an unlabelled NOP on line 1
  ASSERT_TRUE(f.map.Finish());
  EXPECT_EQ(f.sink->Bytes(), kHeader + "\x00\x01\x01nop.asm\x00"s + "\x00\x02\x00\x00\x01\x00\x01\x00"s);
  EXPECT_TRUE(f.sink->Closed());
}

TEST(MapWriterTest, RecordLayouts) {
  struct Case {
    uint32_t value;
    uint8_t file;
    uint16_t line;
    std::string name;
    std::string expected;
  };
  // A record is the value in four bytes, low byte first, the file number, the line in two bytes,
  // high byte first, and the name with a closing NUL. Thus 0x0205 becomes 05 02 00 00. The last
  // case has 17 letters and keeps 16. Literals are split before FIVE and ABCD because a hex escape
  // would otherwise swallow the letters F and A as further digits.
  const Case cases[] = {
      {0x0205, 1, 3, "LOOP", "\x05\x02\x00\x00\x01\x00\x03LOOP\x00"s},    // LOOP BRA LOOP
      {5, 0, 0, "FIVE", "\x05\x00\x00\x00\x00\x00\x00" "FIVE\x00"s},        // FIVE EQU 5
      {0x03FF, 2, 0x0102, "", "\xFF\x03\x00\x00\x02\x01\x02\x00"s},      // big-endian line
      {0x00E0, 0, 0, "ABCDEFGHIJKLMNOPQ", "\xE0\x00\x00\x00\x00\x00\x00" "ABCDEFGHIJKLMNOP\x00"s},
  };
  for (const Case& c : cases) {
    MapFixture f;
    ASSERT_TRUE(f.map.WriteFileTable({"a.asm"}));
    const std::size_t start = f.sink->Bytes().size();
    ASSERT_TRUE(f.map.WriteRecord(c.value, c.file, c.line, c.name));
    EXPECT_EQ(f.sink->Bytes().substr(start), c.expected) << c.name;
  }
}

TEST(MapWriterTest, FileTableKeepsOrderAndRepeatsAndCountIsBigEndian) {
  MapFixture f;
  ASSERT_TRUE(f.map.WriteFileTable({"main.asm", "defs.inc", "defs.inc"}));
  // 300 is above 255, so both bytes of the count are non-zero and their order shows.
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(f.map.WriteRecord(0x200, 3, 1, ""));
  ASSERT_TRUE(f.map.Finish());
  // The header fills offsets 0 to 26, so the count is at 27 and the table at 29. The table takes 1
  // + 3 * 9 = 28 bytes, which puts the first record at 57.
  const std::string& bytes = f.sink->Bytes();
  EXPECT_EQ(bytes.substr(27, 2), "\x01\x2C"s);  // 300
  EXPECT_EQ(bytes.substr(29, 28), "\x03main.asm\x00" "defs.inc\x00" "defs.inc\x00"s);
  EXPECT_EQ(bytes.size(), 57u + 300u * 8u);
}

TEST(MapWriterTest, StopInPassOneLeavesHeaderAndZeroCount) {
  MapFixture f;
  ASSERT_TRUE(f.map.Finish());
  EXPECT_EQ(f.sink->Bytes(), kHeader + "\x00\x00"s);
}

TEST(MapWriterTest, CountNeverExceedsItsSixteenBits) {
  MapFixture f;
  ASSERT_TRUE(f.map.WriteFileTable({"big.asm"}));
  // The ten calls past the limit must still return true: surplus records are dropped without
  // failing the assembly.
  for (uint32_t i = 0; i < MapWriter::kMaxRecords + 10; ++i) ASSERT_TRUE(f.map.WriteRecord(i, 1, 1, ""));
  ASSERT_TRUE(f.map.Finish());
  const std::string& bytes = f.sink->Bytes();
  EXPECT_EQ(bytes.substr(27, 2), "\xFF\xFF"s);
  EXPECT_EQ(bytes.size(), 27u + 2u + 1u + 8u + 65535u * 8u) << "the records match the count";
}

TEST(MapWriterTest, FailedWritesAreReportedAndLeaveNoFile) {
  {
    auto* sink = new MemorySink(10);
    MapWriter map{std::unique_ptr<OutputSink>(sink)};
    EXPECT_FALSE(map.Ok()) << "the header did not fit";
  }
  // Of the 20 bytes after the header, the count and file table take 2 + 1 + 6 = 9 and the first
  // record 8. The second record needs 14 and finds 3.
  auto* sink = new MemorySink(kHeader.size() + 20);
  MapWriter map{std::unique_ptr<OutputSink>(sink)};
  ASSERT_TRUE(map.Ok());
  ASSERT_TRUE(map.WriteFileTable({"x.asm"}));
  EXPECT_TRUE(map.WriteRecord(0x200, 1, 1, ""));
  EXPECT_FALSE(map.WriteRecord(0x201, 1, 2, "SECOND"));
  EXPECT_FALSE(map.Finish());
  EXPECT_TRUE(sink->Closed());
  EXPECT_TRUE(sink->Bytes().empty());
}

}  // namespace
}  // namespace tarn
