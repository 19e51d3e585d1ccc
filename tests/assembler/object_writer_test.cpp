/*
 * Checks the object output at two levels: FormatObjectRecord alone, with known S-record and Intel
 * HEX lines, and then ObjectWriter over a memory sink. The writer tests run once for each format
 * and parse the text back into address and count pairs, so one expected list serves both. They
 * show where the writer cuts a record, that moving the address alone writes nothing, and that the
 * end line comes from a successful Finish but not after a failed write.
 */
#include "assembler/object_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarn {
namespace {

struct RecordCase {
  ObjectKind kind;
  uint16_t address;
  std::vector<uint8_t> data;
  std::string expected;
};

// Both checksums start from the sum of the record's bytes. For the first S-record, 04 + 02 + 00 +
// 9D = A3, whose complement is 5C; the S-record count includes two address bytes and the checksum.
// For the same byte in Intel HEX, 01 + 02 + 00 + 00 + 9D = A0, negated to 60; that count covers
// the data alone.
TEST(ObjectRecordTest, FormatsCountAddressDataAndChecksum) {
  const std::vector<uint8_t> sixteen = {0xA6, 0x01, 0xB7, 0x00, 0xA6, 0xFF, 0xB7, 0x04,
                                        0x9D, 0x20, 0xFE, 0x00, 0x01, 0x02, 0x03, 0x04};
  const RecordCase cases[] = {
      {ObjectKind::SRecord, 0x0200, {0x9D}, "S10402009D5C"},
      {ObjectKind::IntelHex, 0x0200, {0x9D}, ":010200009D60"},
      {ObjectKind::SRecord, 0x03FE, {0x02, 0x00}, "S10503FE0200F7"},
      {ObjectKind::IntelHex, 0x03FE, {0x02, 0x00}, ":0203FE000200FB"},
      // Sums that land on a multiple of 256: Intel's checksum is 00, not 100.
      {ObjectKind::IntelHex, 0x00FF, {0x00}, ":0100FF000000"},
      {ObjectKind::SRecord, 0x00FB, {0x00}, "S10400FB0000"},
      {ObjectKind::SRecord, 0x0200, sixteen, "S1130200A601B700A6FFB7049D20FE000102030467"},
      {ObjectKind::IntelHex, 0x0200, sixteen, ":10020000A601B700A6FFB7049D20FE00010203046B"},
  };
  for (const RecordCase& c : cases) {
    EXPECT_EQ(FormatObjectRecord(c.kind, c.address, c.data.data(), static_cast<int>(c.data.size())),
              c.expected);
  }
}

// The writer over a memory sink, with the text split into lines.
class ObjectWriterTest : public ::testing::TestWithParam<ObjectKind> {
 protected:
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const std::string& bytes = sink_->Bytes();
    std::size_t start = 0;
    while (start < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
      // Without this break, npos + 2 would wrap to 1 and the loop would never end. An ASSERT can't
      // be used instead, because the method returns a value.
      if (end == std::string::npos) break;
      lines.push_back(bytes.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  // Address and data count of each record, in file order.
  std::vector<std::pair<unsigned, unsigned>> Records() const {
    std::vector<std::pair<unsigned, unsigned>> records;
    for (const std::string& line : Lines()) {
      if (line == ObjectEndLine(GetParam())) continue;
      const bool srec = GetParam() == ObjectKind::SRecord;
      // The count follows "S1" or ":" and the address comes right after it. S113 gives 0x13 - 3 =
      // 16 data bytes, and :10 gives 16 directly.
      const unsigned count = std::stoul(line.substr(srec ? 2 : 1, 2), nullptr, 16) - (srec ? 3 : 0);
      records.emplace_back(std::stoul(line.substr(srec ? 4 : 3, 4), nullptr, 16), count);
    }
    return records;
  }
  // ASSERT_TRUE leaves this helper alone when it fails; the calling test carries on.
  void Emit(int count, uint8_t value = 0x9D) {
    for (int i = 0; i < count; ++i) ASSERT_TRUE(writer_.EmitByte(value));
  }

  // Owned by writer_, which must stay declared after it because its initialiser takes the pointer.
  MemorySink* sink_ = new MemorySink;
  ObjectWriter writer_{GetParam(), std::unique_ptr<OutputSink>(sink_)};
};

TEST_P(ObjectWriterTest, CutsRecordsOnlyWhenFullAtOrgAtDsAndAtTheEnd) {
  // No address is set first, so this also fixes $0200 as the writer's starting address.
  Emit(20);                             // $0200: 16 + 4
  ASSERT_TRUE(writer_.SetAddress(0x0300));
  Emit(3);                              // $0300: 3
  ASSERT_TRUE(writer_.SkipAddress(5));  // gap $0303..$0307
  Emit(2);                              // $0308: 2
  // A flush ends the record without moving the address: the next byte goes to $030A, directly
  // after $0309, yet starts a record of its own.
  ASSERT_TRUE(writer_.FlushRecord());
  ASSERT_TRUE(writer_.FlushRecord());   // nothing pending: no empty record
  Emit(1);                              // $030A: 1
  ASSERT_TRUE(writer_.Finish());
  using R = std::pair<unsigned, unsigned>;
  EXPECT_EQ(Records(), (std::vector<R>{{0x200, 16}, {0x210, 4}, {0x300, 3}, {0x308, 2}, {0x30A, 1}}));
  EXPECT_EQ(Lines().back(), ObjectEndLine(GetParam()));
  EXPECT_TRUE(sink_->Closed());
}

TEST_P(ObjectWriterTest, OrgAndDsWithNothingPendingOnlyMoveTheAddress) {
  ASSERT_TRUE(writer_.SetAddress(0x03F8));
  // $03F8 + 6 = $03FE, and neither move may leave an empty record behind.
  ASSERT_TRUE(writer_.SkipAddress(6));
  Emit(2);
  ASSERT_TRUE(writer_.Finish());
  EXPECT_EQ(Records(), (std::vector<std::pair<unsigned, unsigned>>{{0x3FE, 2}}));
}

TEST_P(ObjectWriterTest, EmptyAssemblyStillEndsWithTheEndLine) {
  ASSERT_TRUE(writer_.Finish());
  EXPECT_EQ(Lines(), std::vector<std::string>{std::string(ObjectEndLine(GetParam()))});
}

TEST_P(ObjectWriterTest, FailedWriteIsReportedAndNoEndLineFollows) {
  auto* small = new MemorySink(30);  // room for one full record line only
  ObjectWriter writer(GetParam(), std::unique_ptr<OutputSink>(small));
  bool allOk = true;
  // EmitByte stands first in the && so that it is still called after a failure. Forty bytes are
  // more than two full records, so writes happen inside the loop and the failure must show up
  // here, before Finish.
  for (int i = 0; i < 40; ++i) allOk = writer.EmitByte(1) && allOk;
  EXPECT_FALSE(allOk);
  EXPECT_FALSE(writer.Finish());
  EXPECT_TRUE(small->Closed());
  EXPECT_EQ(small->Bytes().find(ObjectEndLine(GetParam())), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothFormats, ObjectWriterTest,
                         ::testing::Values(ObjectKind::SRecord, ObjectKind::IntelHex),
                         [](const auto& info) {
                           // GoogleTest builds the test names from these strings, so they must be
                           // unique and made of letters, digits or underscores.
                           return info.param == ObjectKind::SRecord ? "SRecord" : "IntelHex";
                         });

}  // namespace
}  // namespace tarn
