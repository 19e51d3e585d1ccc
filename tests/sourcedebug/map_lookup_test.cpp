/*
 * Checks how a loaded map turns addresses into names, names into addresses and source lines into
 * records. The fixture writes a small map to a temporary folder and loads it, and the lookups then
 * scan its records starting at a cursor that a successful search leaves on the record it found.
 * Results can therefore depend on the lookup before, so the order of calls within a test matters.
 * The last tests cover temporary symbols, which are kept apart from the map.
 */
#include <gtest/gtest.h>

#include "sourcedebug/debug_map.h"
#include "tests/sourcedebug/map_bytes.h"

namespace zev {
namespace {

using testing::AddModules;
using testing::AddRecord;
using testing::Bytes;
using testing::MapHeader;
using testing::TempDir;

// GoogleTest builds a new fixture for each test, so the cursor and the temporary symbols start
// fresh.
class MapLookup : public ::testing::Test {
 protected:
  void Load(const Bytes& bytes) {
    // A failed assertion returns from Load only; the calling test carries on.
    ASSERT_EQ(map_.LoadMap(dir_.Write("t.map", bytes)).status, MapLoadStatus::Loaded);
  }
  // Record 0: line-only at $0200; 1: START at $0200; 2: LOOP at $0205 on
  // line 3 of module 1; 3: line-only $0207 on line 9 of module 2; 4: the
  // symbol FIVE; 5: line 3 of module 2.
  void LoadProgram() {
    // The count must match the AddRecord calls below, and their order fixes the record numbers
    // that the cursor checks expect.
    Bytes bytes = MapHeader(6);
    AddModules(bytes, {"prog.asm", "io.inc"});
    AddRecord(bytes, 0x0200, 1, 1, "");
    AddRecord(bytes, 0x0200, 0, 0, "START");
    AddRecord(bytes, 0x0205, 1, 3, "LOOP");
    AddRecord(bytes, 0x0207, 2, 9, "");
    AddRecord(bytes, 5, 0, 0, "FIVE");
    AddRecord(bytes, 0x0210, 2, 3, "");
    Load(bytes);
  }

  TempDir dir_;
  DebugMap map_;
};

TEST_F(MapLookup, LabelledInstructionIsNameAndLine) {
  LoadProgram();
  EXPECT_EQ(map_.NameForAddress(0x205), "LOOP            ");
  const auto line = map_.LineForAddress(0x205);
  ASSERT_TRUE(line);
  // The record keeps the bare name, while NameForAddress pads it with blanks to 16 characters.
  EXPECT_EQ(line->name, "LOOP");
  EXPECT_EQ(line->module, 1);
  EXPECT_EQ(line->line, 3);
  EXPECT_EQ(map_.AddressForName("LOOP"), 0x205);
  EXPECT_EQ(map_.AddressForName("FIVE"), 5);
  EXPECT_FALSE(map_.LineForAddress(5));  // symbol record, no source line
}

TEST_F(MapLookup, LineOnlyRecordHidesNameBehindItUntilCursorPassesIt) {
  LoadProgram();
  EXPECT_EQ(map_.MapCursor(), 0u);
  EXPECT_EQ(map_.NameForAddress(0x200), "0200");  // the line-only record comes first
  EXPECT_EQ(map_.MapCursor(), 0u);
  map_.AddressForName("START");  // cursor now between the two
  EXPECT_EQ(map_.MapCursor(), 1u);
  EXPECT_EQ(map_.NameForAddress(0x200), "START           ");
}

TEST_F(MapLookup, ScanWrapsFromCursorAndFailsWithoutMovingIt) {
  LoadProgram();
  map_.AddressForName("FIVE");
  EXPECT_EQ(map_.MapCursor(), 4u);
  // From record 4 the scan passes 5, wraps to 0 and stops at record 2.
  EXPECT_EQ(map_.NameForAddress(0x205), "LOOP            ");  // found after the wrap
  EXPECT_EQ(map_.MapCursor(), 2u);
  EXPECT_EQ(map_.NameForAddress(0x0333), "0333");
  EXPECT_FALSE(map_.AddressForName("NOWHERE"));
  EXPECT_EQ(map_.MapCursor(), 2u);
}

TEST_F(MapLookup, AddressForLineNeedsLineAndModule) {
  LoadProgram();
  const auto second = map_.AddressForLine(2, 3);  // line 3 of module 1 is passed over
  ASSERT_TRUE(second);
  EXPECT_EQ(second->address, 0x210u);
  const auto first = map_.AddressForLine(1, 3);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->address, 0x205u);
  EXPECT_FALSE(map_.AddressForLine(1, 4));
}

TEST_F(MapLookup, LookupsWorkOnAConstMapAndAnswerWithoutAMapAsNotFound) {
  // The const reference makes the compiler check that lookups need no mutable map, although a
  // search by name moves the cursor.
  LoadProgram();
  const DebugMap& map = map_;
  EXPECT_EQ(map.AddressForName("START"), 0x200);
  EXPECT_TRUE(map.LineForAddress(0x205));
  DebugMap empty;
  EXPECT_FALSE(empty.LineForAddress(0x205));
  EXPECT_FALSE(empty.AddressForLine(1, 3));
  EXPECT_EQ(empty.NameForAddress(0x205), "0205");
}

TEST_F(MapLookup, NamesAreCutTrimmedAndCaseSensitive) {
  Bytes bytes = MapHeader(2);
  AddModules(bytes, {"p.asm"});
  AddRecord(bytes, 0x220, 0, 0, "ABCDEFGHIJKLMNOP");
  AddRecord(bytes, 0x230, 0, 0, "TWENTYCHARACTERLABEL");
  Load(bytes);
  // The stored name has exactly 16 letters, A to P, so the extra QRS is cut off before comparing.
  EXPECT_EQ(map_.AddressForName("ABCDEFGHIJKLMNOPQRS"), 0x220);  // first 16 count
  EXPECT_EQ(map_.AddressForName("ABCDEFGHIJKLMNOP \r"), 0x220);
  EXPECT_FALSE(map_.AddressForName("abcdefghijklmnop"));
  EXPECT_EQ(map_.NameForAddress(0x230), "TWENTYCHARACTERLABEL");  // longer stays whole
}

TEST_F(MapLookup, TemporarySymbols) {
  LoadProgram();
  EXPECT_TRUE(map_.AddTemporarySymbol("HERE", 0x0250));
  EXPECT_TRUE(map_.AddTemporarySymbol("LOOPTOO", 0x0205));
  EXPECT_EQ(map_.NameForAddress(0x250), "HERE            ");
  EXPECT_EQ(map_.NameForAddress(0x205), "LOOP            ");  // the map wins
  EXPECT_EQ(map_.AddressForName("LOOPTOO"), 0x205);

  // Same value renames; names may repeat.
  EXPECT_TRUE(map_.AddTemporarySymbol("THERE", 0x0250));
  // An address holds one temporary symbol, so THERE replaces HERE. At $0251 the same name makes a
  // new entry, the third after $0250 and $0205.
  EXPECT_EQ(map_.NameForAddress(0x250), "THERE           ");
  EXPECT_FALSE(map_.AddressForName("HERE"));
  EXPECT_TRUE(map_.AddTemporarySymbol("THERE", 0x0251));
  EXPECT_EQ(map_.TemporarySymbols().size(), 3u);

  // $8000 and above is stored sign-extended: reachable by name only.
  EXPECT_TRUE(map_.AddTemporarySymbol("HIGH", 0x8001));
  EXPECT_EQ(map_.TemporarySymbols().back().value, 0xFFFF8001u);
  // Looking up the name gives the 16-bit value back, without the sign extension.
  EXPECT_EQ(map_.AddressForName("HIGH"), 0x8001);
  // $8001 modulo $4000 is 1, where neither the map nor a temporary symbol has an entry, so plain
  // hex comes back.
  EXPECT_EQ(map_.NameForAddress(0x8001 % 0x4000), "0001");

  // A line-only record at the address gives hex from the map, then the
  // temporary symbol is looked at.
  EXPECT_TRUE(map_.AddTemporarySymbol("LINE9", 0x0207));
  EXPECT_EQ(map_.NameForAddress(0x207), "LINE9           ");
}

TEST(TemporarySymbolTable, HoldsThirtyValuesAndStaysAcrossMaps) {
  DebugMap map;
  // Each symbol gets its own address, $0200 to $021D, because a repeated one would rename instead
  // of filling a slot.
  for (int i = 0; i < kMaxTemporarySymbols; ++i) {
    ASSERT_TRUE(map.AddTemporarySymbol("S" + std::to_string(i), 0x200 + i));
  }
  EXPECT_FALSE(map.AddTemporarySymbol("S30", 0x300));
  EXPECT_EQ(map.TemporarySymbols().size(), 30u);
  EXPECT_TRUE(map.AddTemporarySymbol("RENAMED", 0x201));  // a known value still renames
  EXPECT_EQ(map.NameForAddress(0x201), "RENAMED         ");
  // Address $0202 already belongs to S2, so this is a rename too and works with the table full.
  // The 17-letter name loses its last letter, unlike a long name from the map, which stays whole.
  EXPECT_TRUE(map.AddTemporarySymbol("SEVENTEENCHARSXYZ", 0x202));
  EXPECT_EQ(map.NameForAddress(0x202), "SEVENTEENCHARSXY");
  map.ClearMap();
  EXPECT_EQ(map.AddressForName("RENAMED"), 0x201);
}

}  // namespace
}  // namespace zev
