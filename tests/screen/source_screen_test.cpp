// The SOURCE window on the memory display: a program with an INCLUDE file,
// assembled by the workbench, stepped and worked on at source level.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "screen_fixture.h"
#include "screen/source_window.h"
#include "tests/support/tmux_session.h"

namespace zev::testing {
namespace {

namespace keys = plat::keys;

// main.asm as an editor on Linux writes it (LF), the INCLUDE file as the
// workbench writes it (CR LF). Line numbers are those of the map records.
const std::string kMainSource =
    "         ORG    $200\n"           // 1
    "START    LDA    #1\n"             // 2  $200
    "         JSR    SUB\n"            // 3  $202
    "         INCA\n"                  // 4  $205
    "         BRA    START\n"          // 5  $206
    "* the subroutine\n"               // 6
    "         INCLUDE \"sub.inc\"\n"   // 7
    "         ORG    $3FE\n"           // 8
    "         DW     START\n";         // 9

const std::string kSubSource =
    "SUB      LDX    #2\r\n"   // 1  $208
    "         INCX\r\n"        // 2  $20A
    "         RTS\r\n";        // 3  $20B

class SourceScreen : public ScreenFixture {
 protected:
  // Writes the sources (main.asm can be replaced) and assembles them in the
  // test folder, then starts the simulator on the object file.
  void Assemble(const std::string& mainSource = kMainSource) {
    folder.WriteFile("main.asm", mainSource);
    folder.WriteFile("sub.inc", kSubSource);
    const std::string command = "cd '" + folder.path().string() + "' && '" KIT_BINARY_DIR
                                "/bin/tarn05k' --assemble main.asm";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  void StartOn(const std::string& mainSource = kMainSource) {
    Assemble(mainSource);
    Start({(folder.path() / "main").string()});
  }

  // The source text rows: marker and text, trailing blanks removed.
  std::string Row(int textRow) const {
    std::string text = Text(1 + textRow, Source().Large() ? 21 : 35, Source().Large() ? 59 : 45);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  SourceWindow& Source() const { return const_cast<ScreenSession&>(session).Source(); }
  // The row showing the PC ("-->" or "-B>"); empty when none does.
  std::string PcRow() const {
    for (int r = 1; r <= 10; ++r) {
      const std::string row = Row(r);
      if (row.rfind("-->", 0) == 0 || row.rfind("-B>", 0) == 0) return row;
    }
    return {};
  }
  int RowOfLine(int line) const { return line - Source().TopLine() + 1; }
};

TEST_F(SourceScreen, PcLineFollowsStepsIntoTheIncludeFileAndBack) {
  StartOn();
  ASSERT_TRUE(Source().Shown());
  EXPECT_EQ(Text(1, 54, 7), "SOURCE ");
  EXPECT_EQ(PcRow(), "-->START    LDA    #1");
  const std::vector<std::string> expected{
      "-->         JSR    SUB",    // main.asm line 3
      "-->SUB      LDX    #2",     // sub.inc line 1, CR LF lines
      "-->         INCX",
      "-->         RTS",
      "-->         INCA",          // back in main.asm
  };
  for (const std::string& row : expected) {
    Type({"T"});
    EXPECT_EQ(PcRow(), row);
  }
  EXPECT_EQ(Source().PcLine(), 4);
  // Row 2 of the CODE area is no "last line" while source is shown.
  EXPECT_EQ(Text(2, 35, 3), "   ");
}

TEST_F(SourceScreen, AltBreakpointShowsInTheMarginAndInTheBreakpointList) {
  StartOn();
  // PC line, cursor line and breakpoint in one: "-B>" highlighted.
  Keys({keys::Alt('B')});
  EXPECT_TRUE(session.GetMachine().Breakpoints.BreakpointAt(0x200));
  EXPECT_EQ(Row(RowOfLine(2)).substr(0, 3), "-B>");
  EXPECT_EQ(AttrAt(1 + RowOfLine(2), 35), Slot(ColourSlot::kHighlight));
  // Two lines down (JSR, then INCA), a breakpoint without the cursor on it.
  session.Context().colours[static_cast<std::size_t>(ColourSlot::kBreakpoint)] = 0x4E;
  Keys({keys::kDown, keys::kDown, keys::Alt('B'), keys::kUp});
  EXPECT_TRUE(session.GetMachine().Breakpoints.BreakpointAt(0x205));
  EXPECT_EQ(Row(RowOfLine(4)), "<B>         INCA");
  EXPECT_EQ(AttrAt(1 + RowOfLine(4), 40), 0x4E);
  EXPECT_EQ(Row(RowOfLine(3)), "            JSR    SUB");
  EXPECT_EQ(AttrAt(1 + RowOfLine(3), 40), Slot(ColourSlot::kHighlight));
  Type({"BR"});
  EXPECT_TRUE(DebugShows("START 0205")) << LastDebugRow();
  // The cursor stays where it was; the comment line has no code: message,
  // bell, and the prompt again.
  const int bells = display.Bells();
  Keys({keys::kDown, keys::kDown, keys::kDown, keys::Alt('B')});
  EXPECT_EQ(Source().TargetLine(), 6);
  EXPECT_TRUE(DebugShows(std::string(kNoCodeForLine)));
  EXPECT_EQ(display.Bells(), bells + 1);
  EXPECT_EQ(LastDebugRow(), ">");
  // Characters typed before the key come back after the prompt, as the
  // line still holds them.
  Keys({plat::Key::Char('R'), plat::Key::Char('E'), keys::Alt('B')});
  EXPECT_EQ(LastDebugRow(), ">RE");
}

TEST_F(SourceScreen, EveryMarkerOfPcCursorAndBreakpointInItsAttribute) {
  StartOn();
  auto& colours = session.Context().colours;
  colours[static_cast<std::size_t>(ColourSlot::kCode)] = 0x1B;
  colours[static_cast<std::size_t>(ColourSlot::kHighlight)] = 0x70;
  colours[static_cast<std::size_t>(ColourSlot::kBreakpoint)] = 0x4E;
  // The PC stays on line 2 ($200); breakpoints on lines 3 and 4.
  Type({"BR 202", "BR 205"});
  struct Mark {
    int line;
    const char* marker;
    std::uint8_t attr;
  };
  struct Step {
    std::vector<plat::Key> keys;
    const char* command;  // typed after the keys, or nullptr
    std::vector<Mark> marks;
  };
  const std::vector<Step> steps{
      {{}, nullptr, {{2, "-->", 0x70}, {3, "<B>", 0x4E}, {4, "<B>", 0x4E}, {5, "   ", 0x1B}}},
      {{keys::kDown}, nullptr, {{2, "-->", 0x1B}, {3, "<B>", 0x70}}},
      {{keys::kDown, keys::kDown}, nullptr, {{5, "   ", 0x70}, {4, "<B>", 0x4E}}},
      // A breakpoint on the PC line with the cursor elsewhere.
      {{}, "BR 200", {{2, "-B>", 0x70}, {5, "   ", 0x70}}},
      {{keys::kUp, keys::kUp, keys::kUp}, nullptr, {{2, "-B>", 0x70}, {3, "<B>", 0x4E}}},
  };
  for (const Step& step : steps) {
    for (plat::Key key : step.keys) Keys({key});
    if (step.command != nullptr) Type({step.command});
    for (const Mark& mark : step.marks) {
      SCOPED_TRACE("line " + std::to_string(mark.line) + " cursor " + std::to_string(Source().TargetLine()));
      const int row = 1 + RowOfLine(mark.line);
      EXPECT_EQ(Text(row, 35, 3), mark.marker);
      // The whole row, marker and text, in the one attribute.
      EXPECT_EQ(AttrAt(row, 35), mark.attr);
      EXPECT_EQ(AttrAt(row, 79), mark.attr);
    }
  }
}

TEST_F(SourceScreen, TextIsCutToTheWidthOfEachForm) {
  std::string digits;
  for (int i = 0; i < 100; ++i) digits += static_cast<char>('0' + i % 10);
  std::string source = kMainSource;
  source.replace(source.find("* the subroutine"), 16, "*" + digits);
  StartOn(source);
  const int row = 1 + RowOfLine(6);
  // Small form: columns 35-79, the marker and 42 characters; the frame at 80.
  EXPECT_EQ(Text(row, 35, 45), "   *" + digits.substr(0, 41));
  EXPECT_EQ(Text(row, 80, 1), "\xB3");
  Keys({keys::Alt('Z')});
  const int largeRow = 1 + RowOfLine(6);
  EXPECT_EQ(Text(largeRow, 20, 1), "\xB3");
  EXPECT_EQ(Text(largeRow, 21, 59), "   *" + digits.substr(0, 55));
  EXPECT_EQ(Text(largeRow, 80, 1), "\xB3");
}

TEST_F(SourceScreen, GotilAndPcFromTheCursorLine) {
  StartOn();
  Keys({keys::kDown, keys::kDown, keys::Alt('G')});
  EXPECT_TRUE(DebugShows(">GOTIL 0205"));
  EXPECT_EQ(session.GetMachine().PC, 0x205);
  EXPECT_EQ(PcRow(), "-->         INCA");
  Keys({keys::kUp, keys::Alt('P')});
  EXPECT_EQ(session.GetMachine().PC, 0x202);
  EXPECT_EQ(Text(5, 5, 4), "0202");
  EXPECT_EQ(PcRow(), "-->         JSR    SUB");
}

TEST_F(SourceScreen, InfoNamesTheCursorLine) {
  StartOn();
  Keys({keys::kDown});
  Type({"INFO"});
  for (const char* line : {"Filename    : main.asm", "Line number : 3T", "Address     : 0202H",
                           "Disassembly : 0202        CD0208 JSR SUB"})
    EXPECT_TRUE(DebugShows(line)) << line;
  Keys({keys::kHome});
  Type({"INFO"});
  EXPECT_TRUE(DebugShows(std::string(kNoCodeForLine)));
}

TEST_F(SourceScreen, SourceCommandSwitchesBackToTheCodeWindow) {
  StartOn();
  Type({"SOURCE"});
  EXPECT_FALSE(Source().Shown());
  EXPECT_EQ(Text(1, 54, 8), "CODE F2 ");
  EXPECT_EQ(Text(3, 35, 5), "START");
  Type({"T"});
  EXPECT_FALSE(Source().Shown());
  Type({"SOURCE"});
  EXPECT_TRUE(Source().Shown());
  EXPECT_EQ(PcRow(), "-->         JSR    SUB");
}

TEST_F(SourceScreen, MissingSourceFileKeepsTheCodeWindow) {
  Assemble();
  std::filesystem::remove(folder.path() / "main.asm");
  Start({(folder.path() / "main").string()});
  EXPECT_FALSE(Source().Shown());
  EXPECT_EQ(Text(1, 54, 8), "CODE F2 ");
  // Stepping into the INCLUDE file, whose source is there, opens it.
  Type({"T", "T"});
  EXPECT_TRUE(Source().Shown());
  EXPECT_EQ(PcRow(), "-->SUB      LDX    #2");
  Type({"T", "T", "T"});
  EXPECT_FALSE(Source().Shown());
  EXPECT_EQ(Text(1, 54, 8), "CODE F2 ");
}

// zev05k work/main from the folder above: the map names main.asm as the
// assembler opened it in work/, where it is found when the current folder
// has no such file.
TEST_F(SourceScreen, SourcesBesideAMapFromAnotherFolderAreShown) {
  std::filesystem::create_directory(folder.path() / "work");
  folder.WriteFile("work/main.asm", kMainSource);
  folder.WriteFile("work/sub.inc", kSubSource);
  const std::string command = "cd '" + (folder.path() / "work").string() + "' && '" KIT_BINARY_DIR
                              "/bin/tarn05k' --assemble main.asm";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  Start({(folder.path() / "work" / "main").string()});
  ASSERT_TRUE(Source().Shown());
  EXPECT_EQ(PcRow(), "-->START    LDA    #1");
  Type({"T", "T"});
  EXPECT_EQ(PcRow(), "-->SUB      LDX    #2");
  // A file of that name in the current folder still comes first.
  folder.WriteFile("sub.inc", "* here\r\n* first\r\n");
  Type({"LOADMAP " + (folder.path() / "work" / "main").string(), "T"});
  EXPECT_EQ(PcRow(), "-->* first") << ::testing::PrintToString(DebugRows());
}

TEST_F(SourceScreen, ZoomCoversTheChipAndGivesItBack) {
  StartOn();
  Keys({keys::Alt('Z')});
  EXPECT_TRUE(Source().Large());
  EXPECT_EQ(Text(1, 47, 7), "SOURCE ");
  EXPECT_EQ(PcRow(), "-->START    LDA    #1");
  Type({"T"});
  // No pin states over the source text.
  EXPECT_EQ(Text(6, 21, 2), "  ");
  Keys({keys::Alt('Z')});
  EXPECT_FALSE(Source().Large());
  EXPECT_EQ(Text(2, 24, 5), "Rst O");
  EXPECT_EQ(Text(12, 22, 11), "POD:missing");
  EXPECT_EQ(PcRow(), "-->         JSR    SUB");
}

// A free run blanks the large form from its own left edge, a GOTIL only
// the code columns from 35.
TEST_F(SourceScreen, GotilBlanksTheLargeFormFromTheCodeColumnOnly) {
  StartOn();
  Keys({keys::Alt('Z')});
  ASSERT_TRUE(Source().Large());
  SimContext& context = Windows().Context();
  context.state.run.runUntil = true;
  Windows().BlankForFreeRun();
  EXPECT_NE(Text(3, 21, 14), std::string(14, ' '));
  EXPECT_EQ(Text(3, 35, 45), std::string(45, ' '));
  context.state.run.runUntil = false;
  Windows().BlankForFreeRun();
  EXPECT_EQ(Text(3, 21, 59), std::string(59, ' '));
}

TEST_F(SourceScreen, BrowseModesGiveTheSourceWindowBackWhole) {
  StartOn();
  const std::string before = DumpText(screen.Cells(), {34, 1, 80, 12});
  for (plat::Key browse : {keys::F(2), keys::F(7)}) {
    Keys({browse, keys::kDown, keys::F(1)});
    EXPECT_EQ(DumpText(screen.Cells(), {34, 1, 80, 12}), before) << plat::KeyName(browse);
  }
}

TEST_F(SourceScreen, ModuleListShowsTheOtherFile) {
  StartOn();
  Keys({keys::Alt('M'), keys::kDown, keys::kEnter});
  EXPECT_EQ(Source().OpenModule(), 2);
  EXPECT_EQ(Row(1), "   SUB      LDX    #2");
  EXPECT_EQ(AttrAt(2, 40), Slot(ColourSlot::kHighlight));
  EXPECT_EQ(PcRow(), "");
  // The next refresh follows the PC again.
  Type({"T"});
  EXPECT_EQ(PcRow(), "-->         JSR    SUB");
}

// Choosing the module that holds the PC keeps the PC line in view with its
// marker, also after the other module was shown.
TEST_F(SourceScreen, ModuleListBackToThePcModuleShowsThePcLine) {
  StartOn();
  Type({"T"});
  ASSERT_EQ(PcRow(), "-->         JSR    SUB");
  Keys({keys::Alt('M'), keys::kEnter});  // main.asm again
  EXPECT_EQ(Source().OpenModule(), 1);
  EXPECT_EQ(PcRow(), "-->         JSR    SUB");
  Keys({keys::Alt('M'), keys::kDown, keys::kEnter, keys::Alt('M'), keys::kEnter});
  EXPECT_EQ(PcRow(), "-->         JSR    SUB");
  EXPECT_EQ(Source().PcLine(), 3);
}

TEST_F(SourceScreen, HorizontalOffsetStops) {
  StartOn();
  ASSERT_TRUE(Source().Shown());
  struct Case {
    int start;
    plat::Key key;
    int expected;
  };
  const std::vector<Case> cases{
      {1, keys::kLeft, 1},         {2, keys::kLeft, 1},         {59, keys::kRight, 60},
      {60, keys::kRight, 60},      {59, keys::kCtrlRight, 79},  {60, keys::kCtrlRight, 60},
      {20, keys::kCtrlLeft, 20},   {21, keys::kCtrlLeft, 1},
  };
  for (const Case& c : cases) {
    Keys({keys::kHome});
    while (Source().HorizontalOffset() < c.start) Keys({keys::kRight});
    while (Source().HorizontalOffset() > c.start) Keys({keys::kLeft});
    Keys({c.key});
    EXPECT_EQ(Source().HorizontalOffset(), c.expected) << "from " << c.start;
  }
  Keys({keys::kHome});
  while (Source().HorizontalOffset() < 10) Keys({keys::kRight});
  EXPECT_EQ(Row(2), "-->LDA    #1");
}

// Lines 1-5 code as in kMainSource, then comments; "needle" on lines 20 and
// 30 only, "Needle" on line 25.
std::string FindSource() {
  std::string text = kMainSource.substr(0, kMainSource.find("* the"));
  for (int line = 6; line <= 40; ++line) {
    if (line == 20 || line == 30)
      text += "* a needle here\n";
    else if (line == 25)
      text += "* Needle in capitals\n";
    else
      text += "* line " + std::to_string(line) + "\n";
  }
  text += "         INCLUDE \"sub.inc\"\n         ORG    $3FE\n         DW     START\n";
  return text;
}

TEST_F(SourceScreen, FindAndFindNextWrapBackToWhereTheFindStarted) {
  StartOn(FindSource());
  Keys({keys::kPgDn});
  ASSERT_EQ(Source().TopLine(), 11);
  keyboard.Feed(keys::Alt('F'));
  keyboard.FeedText("needle");
  keyboard.Feed(keys::kEnter);
  Keys({});
  EXPECT_EQ(Source().TopLine(), 20);
  EXPECT_EQ(Source().TargetLine(), 20);
  EXPECT_TRUE(DebugShows("String to find : needle"));
  EXPECT_TRUE(DebugShows("Searching ... done"));
  // The find text is no command line: F9 does not repeat it.
  EXPECT_EQ(session.Prompt().Repeat().text.find("needle"), std::string::npos);
  Keys({keys::Alt('L')});
  EXPECT_EQ(Source().TopLine(), 30);
  // No third match: back to the line that was on top at Alt-F, the cursor
  // on the line above it.
  Keys({keys::Alt('L')});
  EXPECT_TRUE(DebugShows("Searching ... not found"));
  EXPECT_EQ(Source().TopLine(), 10);
  EXPECT_EQ(Source().TargetLine(), 10);
  // The search starts at line 1 and is case-sensitive.
  keyboard.Feed(keys::Alt('F'));
  keyboard.FeedText("START");
  keyboard.Feed(keys::kEnter);
  Keys({});
  EXPECT_EQ(Source().TopLine(), 2);
  keyboard.Feed(keys::Alt('F'));
  keyboard.FeedText("capitals");
  keyboard.Feed(keys::kEnter);
  Keys({});
  EXPECT_EQ(Source().TopLine(), 25);
  keyboard.Feed(keys::Alt('F'));
  keyboard.FeedText("NEEDLE");
  keyboard.Feed(keys::kEnter);
  Keys({});
  EXPECT_EQ(Source().FindText(), "NEEDLE");
  EXPECT_EQ(Source().TopLine(), 24);
}

TEST_F(SourceScreen, EmptyFindAndFindNextWithoutFindDoNothing) {
  StartOn(FindSource());
  Keys({keys::Alt('L')});
  keyboard.Feed(keys::Alt('F'));
  keyboard.Feed(keys::kEnter);
  Keys({});
  EXPECT_FALSE(DebugShows("Searching"));
  EXPECT_EQ(Source().TopLine(), 1);
  // An empty answer also drops the text found before: Find Next stays put.
  keyboard.Feed(keys::Alt('F'));
  keyboard.FeedText("needle");
  keyboard.Feed({keys::kEnter, keys::Alt('F'), keys::kEnter, keys::Alt('L')});
  Keys({});
  EXPECT_EQ(Source().FindText(), "");
  EXPECT_EQ(Source().TopLine(), 20);
}

TEST_F(SourceScreen, HugeSourceScrollsToItsEndAndBack) {
  // The map of the small program, the file grown to 200,000 lines behind
  // its first five.
  Assemble();
  std::string big = kMainSource.substr(0, kMainSource.find("* the"));
  for (int line = 6; line <= 200000; ++line) big += "* line " + std::to_string(line) + "\r\n";
  folder.WriteFile("main.asm", big);
  Start({(folder.path() / "main").string()});
  ASSERT_TRUE(Source().Shown());
  EXPECT_EQ(Source().TotalLines(), 200000);
  Keys({keys::kEnd});
  EXPECT_EQ(Source().TopLine(), 199991);
  EXPECT_EQ(Row(1), "   * line 199991");
  EXPECT_EQ(Row(10), "   * line 200000");
  Keys({keys::kDown});
  EXPECT_EQ(Source().TargetLine(), 199992);
  for (int i = 0; i < 30; ++i) keyboard.Feed(keys::kPgUp);
  Keys({});
  EXPECT_EQ(Source().TopLine(), 199691);
  EXPECT_EQ(Row(1), "   * line 199691");
  Keys({keys::kCtrlPgUp});
  EXPECT_EQ(Row(2), "-->START    LDA    #1");
  Keys({keys::kCtrlPgDn, keys::kUp});
  EXPECT_EQ(Source().TargetLine(), 199990);
  EXPECT_EQ(Row(1), "   * line 199990");
  // A step brings the PC line back into view.
  Type({"T"});
  EXPECT_EQ(PcRow(), "-->         JSR    SUB");
  EXPECT_EQ(Source().TopLine(), 2);
}

TEST_F(SourceScreen, EndOnAShortFileAndDownOnTheLastLine) {
  StartOn();
  Keys({keys::kEnd});
  EXPECT_EQ(Source().TopLine(), 1);
  EXPECT_EQ(Source().TargetLine(), 1);
  for (int i = 0; i < 12; ++i) Keys({keys::kDown});
  EXPECT_EQ(Source().TargetLine(), 9);
  EXPECT_EQ(Row(9), "            DW     START");
}

TEST_F(SourceScreen, AltLineWhileAltIsHeld) {
  StartOn();
  Source().PollAltLine(true);
  EXPECT_EQ(Text(25, 3, static_cast<int>(kAltLine.size())), kAltLine);
  Source().PollAltLine(false);
  EXPECT_EQ(Text(25, 3, 8), "F1-debug");
}

TEST_F(SourceScreen, AnotherMapShowsItsOwnFileForTheSameModuleNumber) {
  StartOn();
  folder.WriteFile("other.asm", "         ORG    $200\nBEGIN    LDA    #2\n         ORG    $3FE\n         DW     BEGIN\n");
  const std::string command = "cd '" + folder.path().string() + "' && '" KIT_BINARY_DIR
                              "/bin/tarn05k' --assemble other.asm";
  ASSERT_EQ(std::system(command.c_str()), 0);
  keyboard.FeedText("LOADMAP\r" + (folder.path() / "other.map").string() + "\r");
  Keys({});
  EXPECT_EQ(PcRow(), "-->BEGIN    LDA    #2");
}

// A map loaded anew (LOADMAP, or LOAD with the map beside the object)
// first forgets the old one and its open file: the source window reads
// main.asm again, reassembled meanwhile with lines above the PC's, and the
// zoomed form goes back to the small one. RESET shows the PC's line.
TEST_F(SourceScreen, NewMapOfTheSameFileShowsItsNewText) {
  const std::string edited = "* a comment\n* another\n" + kMainSource;
  struct Case {
    const char* how;
    bool zoomed;
  };
  for (const Case& c : {Case{"LOADMAP", false}, Case{"LOADMAP", true}, Case{"LOAD", false}}) {
    SCOPED_TRACE(std::string(c.how) + (c.zoomed ? " zoomed" : ""));
    ScreenRig rig;
    auto assemble = [&rig](const std::string& source) {
      rig.folder.WriteFile("main.asm", source);
      rig.folder.WriteFile("sub.inc", kSubSource);
      const std::string command = "cd '" + rig.folder.path().string() + "' && '" KIT_BINARY_DIR
                                  "/bin/tarn05k' --assemble main.asm";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
    };
    assemble(kMainSource);
    rig.Start({(rig.folder.path() / "main").string()});
    SourceWindow& source = rig.session.Source();
    ASSERT_EQ(source.PcLine(), 2);
    if (c.zoomed) rig.Keys({keys::Alt('Z')});
    assemble(edited);
    rig.Type({std::string(c.how) + " " + (rig.folder.path() / "main").string(), "RESET"});
    ASSERT_TRUE(source.Shown());
    EXPECT_FALSE(source.Large());
    EXPECT_EQ(source.PcLine(), 4);
    EXPECT_EQ(source.TotalLines(), 11);
    std::string pcRow;
    for (int row = 2; row <= 11; ++row) {
      const std::string text = rig.Text(row, 35, 21);
      if (text.rfind("-->", 0) == 0) pcRow = text;
    }
    EXPECT_EQ(pcRow, "-->START    LDA    #1");
  }
}

TEST_F(SourceScreen, ClearMapLeavesTheSourceWindow) {
  StartOn();
  Keys({keys::Alt('Z')});
  Type({"CLEARMAP"});
  EXPECT_FALSE(Source().Shown());
  EXPECT_EQ(Text(1, 54, 8), "CODE F2 ");
  EXPECT_EQ(Text(2, 24, 5), "Rst O");
  EXPECT_EQ(Text(3, 35, 4), "0200");
}

// zev05k in a real terminal (tmux): the seven-segment example with its
// INCLUDE file, stepped at source level, a breakpoint from the source
// window, and a log of the session.
class SourceInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kit_test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    dir_ = std::filesystem::temp_directory_path() / ("zev05k_source_tmux_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    for (const char* name : {"seven_segment.asm", "k1_ports.inc"})
      std::filesystem::copy_file(std::filesystem::path(KIT_SOURCE_DIR) / "examples" / name, dir_ / name);
    const std::string assemble = "cd '" + dir_.string() + "' && '" KIT_BINARY_DIR
                                 "/bin/tarn05k' --assemble seven_segment.asm";
    ASSERT_EQ(std::system(assemble.c_str()), 0);
    tmux_.Start("'cd \"" + dir_.string() + "\" && \"" KIT_BINARY_DIR
                "/bin/zev05k\" \"*\" seven_segment; sleep 30'");
  }
  void TearDown() override {
    tmux_.Stop();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::string Pane() { return tmux_.Pane(); }
  void Send(const std::string& keys) { tmux_.Send(keys); }
  void Line(const std::string& text) { tmux_.Line(text); }
  bool WaitFor(const std::string& text) { return tmux_.WaitFor(text); }

  std::filesystem::path dir_;
  kit_test::TmuxSession tmux_{"zev05k_src_" + std::to_string(getpid()), "zev"};
};

TEST_F(SourceInTmux, StepsTheExampleAtSourceLevelAndKeepsALog) {
  ASSERT_TRUE(WaitFor("SOURCE")) << Pane();
  EXPECT_TRUE(WaitFor("-->RESET    RSP")) << Pane();
  Line("T");
  EXPECT_TRUE(WaitFor("-->         LDA    #SEGPINS")) << Pane();
  Line("T");
  EXPECT_TRUE(WaitFor("-->         STA    DDRA")) << Pane();
  // The cursor two lines down (CLR DIGIT, a blank line skipped by none),
  // Alt-B there, then a free run to it.
  Send("Down");
  Send("M-b");
  EXPECT_TRUE(WaitFor("<B>         CLR    DIGIT")) << Pane();
  Line("G");
  EXPECT_TRUE(WaitFor("-B>         CLR    DIGIT")) << Pane();
  EXPECT_TRUE(WaitFor("Preset breakpoint encountered.")) << Pane();
  Send("M-f");
  ASSERT_TRUE(WaitFor("String to find : ")) << Pane();
  Line("SEGTABLE DB");
  EXPECT_TRUE(WaitFor("Searching ... done")) << Pane();
  EXPECT_TRUE(WaitFor("   SEGTABLE DB     $3F,$06")) << Pane();
  Send("F6");
  ASSERT_TRUE(WaitFor("File to open >")) << Pane();
  Line("debug.log");
  ASSERT_TRUE(WaitFor("<CR> to add line, <ESC> to leave")) << Pane();
  Line("stopped on CLR DIGIT");
  Send("Escape");
  EXPECT_TRUE(WaitFor("DEBUG F1")) << Pane();
  Line("QUIT");
  tmux_.WaitUntilGone("DEBUG F1");
  std::ifstream in(dir_ / "debug.log");
  const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(log.rfind(" file accessed on ", 0), 0U) << log;
  EXPECT_NE(log.find("\nstopped on CLR DIGIT\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace zev::testing
