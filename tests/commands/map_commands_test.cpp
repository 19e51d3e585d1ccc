/*
 * Checks how symbol names reach the commands, from a loaded map or from SYMBOL, and when they go
 * away again. Each test starts a fresh session with a map file in its folder but no object file,
 * types command lines, and judges the symbol table by what WHEREIS and EVAL print.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "object_fixtures.h"
#include "session.h"

namespace zev {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class MapCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.Start({}));
    session_.Execute("LISTOFF\n");
    session_.folder.WriteFile("prog.map", testing::ProgramMap());
  }
  std::string Path(const std::string& name) const { return (session_.folder.path() / name).string(); }
  std::vector<std::string> Run(const std::string& lines) { return session_.Execute(lines); }

  testing::Session session_;
};

// A known name is printed padded to 16 characters, while an address without a symbol is printed as
// itself. Other commands take names as numbers, so RESULT + 1 is E0 + 1 = E1.
TEST_F(MapCommands, LoadMapNamesAddressesForEveryCommand) {
  EXPECT_THAT(Run("LOADMAP " + Path("prog") + "\n"), IsEmpty());
  EXPECT_THAT(Run("WHEREIS START\nWHEREIS 202\n"), ElementsAre("0200 = START           ", "0202 = 0202"));
  Run("PC LOOP\n");
  EXPECT_EQ(session_.machine.PC, 0x204);
  EXPECT_THAT(Run("EVAL RESULT + 1\n"), ElementsAre(HasSubstr("00E1H")));
}

TEST_F(MapCommands, LoadMapFailures) {
  Run("LOADMAP " + Path("prog.map") + "\n");
  // A missing file keeps the map loaded.
  EXPECT_THAT(Run("LOADMAP " + Path("none") + "\nWHEREIS START\n"),
              ElementsAre("Map file not found - usage: LOADMAP filename", "0200 = START           "));
  // An invalid one leaves no map.
  session_.folder.WriteFile("short.map", std::string("Quenbrookvantrels Map File\x1A", 27));
  // The map loaded earlier is gone although the new one failed: 200 no longer has a name.
  EXPECT_THAT(Run("LOADMAP " + Path("short") + "\nWHEREIS 200\n"),
              ElementsAre("Invalid map file : " + Path("short.map"),
                          "0200 = 0200"));
}

// The line after the bare command is taken as the answer, so the path is not run as a command.
TEST_F(MapCommands, LoadMapPromptsWhenNoNameIsTyped) {
  EXPECT_THAT(Run("LOADMAP\n" + Path("prog") + "\nWHEREIS LOOP\n"),
              ElementsAre(" Name of MAP file: ", "0204 = LOOP            "));
}

// Temporary symbols are kept apart from the map's, so removing the map takes START but leaves
// TEMP.
TEST_F(MapCommands, ClearMapKeepsTemporarySymbols) {
  Run("LOADMAP " + Path("prog") + "\nSYMBOL TEMP 250\nCLEARMAP\n");
  EXPECT_THAT(Run("WHEREIS 200\nWHEREIS 250\nWHEREIS TEMP\n"),
              ElementsAre("0200 = 0200", "0250 = TEMP            ", "0250 = TEMP            "));
}

TEST_F(MapCommands, SymbolCommand) {
  // $8000 and above: found by name, never by address.
  Run("SYMBOL HIGH 8123\n");
  // WHEREIS drops the upper bits of 8123 to get address 0123, while EVAL keeps the full value.
  EXPECT_THAT(Run("WHEREIS HIGH\nEVAL HIGH\n"), ElementsAre("0123 = 0123", HasSubstr("8123H")));

  EXPECT_THAT(Run("SYMBOL NOVALUE\nSYMBOL BAD ZZZ\nSYMBOL\n"),
              ElementsAre("Unknown value.", "Unknown value.", "Unknown value."));
  std::string lines;
  // With HIGH this makes 30 symbols, which fills the table. The decimal digits are read as
  // hexadecimal, so S1 lies at 301 and S29 at 329.
  for (int i = 1; i < 30; ++i) lines += "SYMBOL S" + std::to_string(i) + " " + std::to_string(300 + i) + "\n";
  EXPECT_THAT(Run(lines), IsEmpty());
  // A full table still accepts RENAMED, because a symbol for an address that already has one
  // replaces it and needs no new place.
  EXPECT_THAT(Run("SYMBOL ONEMORE 400\nSYMBOL RENAMED 301\nWHEREIS 301\n"),
              ElementsAre("No more room for temporary symbols.", "0301 = RENAMED         "));
  // A value given by another symbol's name.
  Run("SYMBOL ALIAS RENAMED\n");
  EXPECT_THAT(Run("WHEREIS 301\n"), ElementsAre("0301 = ALIAS           "));
}

TEST_F(MapCommands, WhereIsWithoutArgumentDoesNothing) { EXPECT_THAT(Run("WHEREIS\n"), IsEmpty()); }

}  // namespace
}  // namespace zev
