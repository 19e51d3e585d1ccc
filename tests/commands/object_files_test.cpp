/*
 * Feeds hand-made S-record and Intel HEX text to the loaders and checks the bytes poked, the stop
 * reason and the stop line. PokeLog takes the place of the chip's memory, and LoadS and LoadHex
 * wrap a string in a stream for the two loaders. The upload tests go the other way: they format an
 * array of cells as S19 text, then load that text back to compare it. The remaining tests check
 * how file names are completed and found, and how text files are written, using a temporary folder
 * on disk.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "commands/object_files.h"
#include "tests/sourcedebug/map_bytes.h"

namespace zev {
namespace {

// Records what a load pokes, in order.
class PokeLog : public ObjectTarget {
 public:
  // A second poke to the same address adds another entry to pokes but overwrites the one in cells.
  // Compare pokes to check order and repeats, cells to check the final contents.
  void Poke(uint16_t address, uint8_t byte) override {
    pokes.emplace_back(address, byte);
    cells[address] = byte;
  }
  std::vector<std::pair<uint16_t, uint8_t>> pokes;
  std::map<uint16_t, uint8_t> cells;
};

// Each call makes a new stream, so stopLine counts from 1 again, while log belongs to the caller
// and keeps what earlier calls poked.
ObjectLoadResult LoadS(const std::string& text, PokeLog& log) {
  std::istringstream in(text);
  return LoadSRecords(in, log);
}

ObjectLoadResult LoadHex(const std::string& text, PokeLog& log) {
  std::istringstream in(text);
  return LoadIntelHex(in, log);
}

// The count byte covers address, data and checksum: 05 is two address bytes, two data bytes and
// the checksum. The checksum is the complement of the low byte of the sum: 05+02+00+A6+FF = $1AC,
// and ~$AC = $53. Only the two S1 records count in result.records.
TEST(SRecordLoad, LoadsDataRecordsAndSkipsEverythingElse) {
  PokeLog log;
  const auto result = LoadS(
      "S00600004844521B\r\n"
      "S1050200A6FF53\r\n"
      "\r\n"
      "a comment line\n"
      "S20802000001020304EB\n"   // S2 records are not ours
      "S1040210a742\n"            // lower-case digits
      "S9030000FC\r\n"
      "\x1A",
      log);
  EXPECT_EQ(result.stop, LoadStop::None);
  EXPECT_EQ(result.records, 2);
  const std::vector<std::pair<uint16_t, uint8_t>> expected{{0x200, 0xA6}, {0x201, 0xFF}, {0x210, 0xA7}};
  EXPECT_EQ(log.pokes, expected);
}

// Every case puts the bad record between two good ones, so stopLine must be 2 and only the two
// bytes of the first record may arrive. The bad records that carry a full address point at $0300,
// which makes a byte poked before the check visible as a cell there.
TEST(SRecordLoad, StopsAtTheFirstBadRecordAndKeepsWhatCameBefore) {
  struct Case {
    const char* what;
    const char* badRecord;
    LoadStop stop;
  };
  // The right checksum for the first case is 52, since 05+03+00+A6+FF = $1AD. In the third, count
  // 05 asks for five pairs but 03, 00 and A6 are all there is. In the fourth, count 02 is less
  // than the three bytes that address and checksum need.
  const Case cases[] = {
      {"checksum one off", "S1050300A6FF51", LoadStop::Checksum},
      {"not a hex pair", "S1050300A6FG52", LoadStop::BadRecord},
      {"line ends inside the record", "S1050300A6", LoadStop::BadRecord},
      {"count below the address and checksum", "S102030000", LoadStop::BadRecord},
      {"count digit missing", "S1", LoadStop::BadRecord},
  };
  for (const Case& c : cases) {
    PokeLog log;
    const auto result = LoadS(std::string("S1050200A6FF53\n") + c.badRecord + "\nS1040210A742\n", log);
    EXPECT_EQ(result.stop, c.stop) << c.what;
    EXPECT_EQ(result.stopLine, 2) << c.what;
    EXPECT_EQ(log.cells.size(), 2u) << c.what;  // neither the bad record nor the one after
    EXPECT_EQ(log.cells.count(0x300), 0u) << c.what;
  }
  EXPECT_EQ(BadRecordMessage(12), "Invalid record in line 12 - load stopped.");
}

TEST(SRecordLoad, BytesAtOrAbove400AreSkippedAndAddressesDoNotWrap) {
  PokeLog log;
  // $03FE..$0401: the first two go in. $FFFE..$0001: none may land in the ports.
  const auto result = LoadS("S10703FE01020304ED\nS107FFFE01020304F1\n", log);
  EXPECT_EQ(result.stop, LoadStop::None);
  const std::vector<std::pair<uint16_t, uint8_t>> expected{{0x3FE, 1}, {0x3FF, 2}};
  EXPECT_EQ(log.pokes, expected);
}

// Count 0 is let through although count 2 is a bad record, so the load must go on to the next line
// and poke its two bytes.
TEST(SRecordLoad, CountZeroRecordIsIgnored) {
  PokeLog log;
  EXPECT_EQ(LoadS("S100\nS1050200A6FF53\n", log).stop, LoadStop::None);
  EXPECT_EQ(log.pokes.size(), 2u);
}

TEST(SRecordLoad, BinaryAndHugeLinesEndWithoutHarm) {
  std::string binary;
  for (int i = 0; i < 5000; ++i) binary.push_back(static_cast<char>(i * 37));
  PokeLog log;
  LoadS(binary, log);  // whatever it finds, it must return
  const std::string longLine = "S1" + std::string(100000, 'F') + "\nS1050200A6FF53\n";
  const auto result = LoadS(longLine, log);
  EXPECT_EQ(result.stop, LoadStop::Checksum);
  EXPECT_EQ(result.stopLine, 1);
}

// Here the count covers the data alone and the checksum is the negated sum: 02+02+00+00+9D+FE =
// $19F, and -$9F = $61.
TEST(IntelHexLoad, LoadsDataRecordsAndIgnoresTheEndRecord) {
  PokeLog log;
  const auto result = LoadHex(
      ":020200009DFE61\r\n"
      "junk\r\n"
      ":0203FE000200FB\r\n"
      ":00000001FF\r\n",
      log);
  EXPECT_EQ(result.stop, LoadStop::None);
  const std::vector<std::pair<uint16_t, uint8_t>> expected{
      {0x200, 0x9D}, {0x201, 0xFE}, {0x3FE, 0x02}, {0x3FF, 0x00}};
  EXPECT_EQ(log.pokes, expected);
}

// The three bad lines are a checksum one too high, an X in the type field and a line that ends
// early. The loop accepts any stop reason; the exact one is pinned down afterwards for the
// checksum case alone.
TEST(IntelHexLoad, ChecksumAndCharacterErrorsStop) {
  for (const char* bad : {":020200009DFE62", ":0202000X9DFE61", ":020200009D"}) {
    PokeLog log;
    const auto result = LoadHex(std::string(":0100E00042DD\n") + bad + "\n:0100E1004CD2\n", log);
    EXPECT_NE(result.stop, LoadStop::None) << bad;
    EXPECT_EQ(result.stopLine, 2) << bad;
    EXPECT_EQ(log.pokes.size(), 1u) << bad;
  }
  PokeLog log;
  EXPECT_EQ(LoadHex(":020200009DFE62\n", log).stop, LoadStop::Checksum);
}

// Taken as data, the start address record would poke four bytes from address 0. The byte at $E0
// proves that the second type 04 record brought the base back to 0.
TEST(IntelHexLoad, AddressRecordsMoveDataOutOfTheChip) {
  PokeLog log;
  // Extended linear address 1 puts the record at $10200: nothing loads.
  // Then back to 0, and a start address record that must not become data.
  const auto result = LoadHex(
      ":020000040001F9\n"
      ":020200009DFE61\n"
      ":020000040000FA\n"
      ":0400000500000200F5\n"
      ":0100E00042DD\n",
      log);
  EXPECT_EQ(result.stop, LoadStop::None);
  const std::vector<std::pair<uint16_t, uint8_t>> expected{{0xE0, 0x42}};
  EXPECT_EQ(log.pokes, expected);
}

// $FFFF0000 + $FFFF = $FFFFFFFF, so adding one more in 32 bits gives 0, which would pass a plain
// check against the load limit.
TEST(IntelHexLoad, DataAtTheTopOfTheLinearSpaceDoesNotWrapIntoThePorts) {
  PokeLog log;
  // Base $FFFF0000, offset $FFFF: the second byte would be address 0.
  const auto result = LoadHex(":02000004FFFFFC\n:02FFFF00AABB9B\n", log);
  EXPECT_EQ(result.stop, LoadStop::None);
  EXPECT_TRUE(log.pokes.empty());
}

// Starts with every cell undefined, so a test's output holds just the cells it sets itself.
std::array<CellValue, kLoadLimit> EmptyCells() {
  std::array<CellValue, kLoadLimit> cells;
  cells.fill(kCellXX);
  return cells;
}

// With nothing defined, the end record is still written. Count 13 is 16 data bytes plus 3. The
// kCellUU at $3F0 must be left out just like kCellXX, and the gap after $20F starts a new record.
TEST(S19Upload, WritesRunsOfDefinedEpromCells) {
  auto cells = EmptyCells();
  EXPECT_EQ(FormatS19(cells), "S9030000FC\r\n");

  for (int a = 0x200; a < 0x210; ++a) cells[a] = static_cast<CellValue>(a & 0xFF);
  cells[0x3FE] = 0x02;
  cells[0x3FF] = 0x00;
  cells[0x3F0] = kCellUU;
  cells[0x0E0] = 0x55;  // RAM is not program memory
  const std::string text = FormatS19(cells);
  EXPECT_EQ(text,
            "S1130200000102030405060708090A0B0C0D0E0F72\r\n"
            "S10503FE0200F7\r\n"
            "S9030000FC\r\n");
  std::istringstream in(text);
  PokeLog log;
  ASSERT_EQ(LoadSRecords(in, log).stop, LoadStop::None);
  // 16 + 2 bytes came back. Check the size before using operator[], which would add a missing
  // address as 0 and hide the loss.
  EXPECT_EQ(log.cells.size(), 18u);
  EXPECT_EQ(log.cells[0x20F], 0x0F);
  EXPECT_EQ(log.cells[0x3FE], 0x02);
}

// A full record has count $24 = 33 + 3. The last one starts at $200 + 15 x 33 = $3EF and holds 17
// bytes, hence count $14.
TEST(S19Upload, FullEpromGivesThirtyThreeByteRecordsEndingAt3FF) {
  auto cells = EmptyCells();
  for (int a = 0x200; a < 0x400; ++a) cells[a] = static_cast<CellValue>((a * 7) & 0xFF);
  const std::string text = FormatS19(cells);
  std::istringstream lines(text);
  std::string line;
  std::vector<std::string> records;
  while (std::getline(lines, line)) records.push_back(line.substr(0, line.find('\r')));
  ASSERT_EQ(records.size(), 17u);  // 512 = 15 x 33 + 17, then S9
  EXPECT_EQ(records[0].substr(0, 8), "S1240200");
  EXPECT_EQ(records[15].substr(0, 8), "S11403EF");
  EXPECT_EQ(records[16], "S9030000FC");
  std::istringstream in(text);
  PokeLog log;
  ASSERT_EQ(LoadSRecords(in, log).stop, LoadStop::None);
  for (int a = 0x200; a < 0x400; ++a) ASSERT_EQ(log.cells[a], cells[a]) << a;
}

// A dot in a folder name is no extension, and an empty name stays empty instead of becoming
// ".s19". FindFile must return the name as it was written to disk, even when asked for it in the
// other case.
TEST(ObjectFileNames, ExtensionsAndTheOtherCase) {
  EXPECT_EQ(WithDefaultExtension("prog", "s19"), "prog.s19");
  EXPECT_EQ(WithDefaultExtension("prog.hex", "s19"), "prog.hex");
  EXPECT_EQ(WithDefaultExtension("dir.v2/prog", "s19"), "dir.v2/prog.s19");
  EXPECT_EQ(WithDefaultExtension("", "s19"), "");
  EXPECT_EQ(WithExtension("prog.S19", "MAP"), "prog.MAP");
  EXPECT_EQ(WithExtension("prog", "MAP"), "prog.MAP");

  testing::TempDir dir;
  const auto s19 = dir.Write("prog.s19", "S9030000FC\n");
  const auto map = dir.Write("prog.MAP", "x");
  const std::string base = (dir.path() / "prog").string();
  EXPECT_EQ(FindFile(base + ".S19"), s19);
  EXPECT_EQ(FindFile(base + ".s19"), s19);
  EXPECT_EQ(FindFile(base + ".map"), map);
  EXPECT_FALSE(FindFile(base + ".hex"));
  EXPECT_FALSE(FindFile(dir.path().string()));  // a folder is no object file
  EXPECT_FALSE(FindFile(""));
}

TEST(ObjectFileNames, WriteTextFileReplacesWholeOrNothing) {
  testing::TempDir dir;
  const auto file = dir.path() / "out.s19";
  ASSERT_TRUE(WriteTextFile(file, "first\n"));
  ASSERT_TRUE(WriteTextFile(file, "S9030000FC\n"));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "S9030000FC\n");
  EXPECT_FALSE(WriteTextFile(dir.path() / "missing" / "out.s19", "x"));
  std::filesystem::create_directory(dir.path() / "folder.s19");
  EXPECT_FALSE(WriteTextFile(dir.path() / "folder.s19", "x"));  // cannot replace a folder
  // The two entries are out.s19 and folder.s19: neither the successful nor the failed writes may
  // leave an extra file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
}  // namespace zev
