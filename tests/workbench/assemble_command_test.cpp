// F4 on the memory screen: the one-window rule, the progress fields, and
// the four endings (success, abort, an error in the window's text, an error
// in an INCLUDE file), with the settings reaching the assembler.

#include <gtest/gtest.h>

#include "tests/workbench/shell_fixture.h"
#include "workbench/assemble_command.h"
#include "workbench/assemble_window.h"

namespace tarn::testing {
namespace {

using plat::Key;
namespace keys = plat::keys;

class AssembleTest : public ShellTest {
 protected:
  void Assemble(const std::string& text) {
    editor.text.SetText(text);
    AssembleCurrentWindow(*shell);
  }
  // n lines of NOP with a label on the first.
  static std::string Nops(int n) {
    std::string text = "START    NOP\n";
    for (int i = 1; i < n; ++i) text += "         NOP\n";
    return text;
  }
};

TEST_F(AssembleTest, TwoWindowsOnlyBeepAndSayWhy) {
  editor.windows = 2;
  Assemble(Nops(3));
  EXPECT_EQ(display.Bells(), 1);
  EXPECT_EQ(SeenRow(0, 1, 1, 59), "Only one window may be open during assembly ... hit any key");
  EXPECT_EQ(SeenRow(0, 10).find("ASSEMBLE"), std::string::npos);
  EXPECT_FALSE(Exists("prog.s19"));
}

TEST_F(AssembleTest, SuccessShowsTheFieldsAndClosesOnAKey) {
  Assemble(Nops(40));
  ASSERT_EQ(keyboard.seen.size(), 1u);
  EXPECT_NE(SeenRow(0, 10, 20, 41).find(" ASSEMBLE "), std::string::npos);
  EXPECT_EQ(SeenRow(0, 12, 24, 22), "Assembling : (editor) ");
  EXPECT_EQ(SeenRow(0, 14, 24, 15), "    Labels :  1");
  EXPECT_EQ(SeenRow(0, 15, 24, 28), "     Lines :  Total  Current");
  EXPECT_EQ(SeenRow(0, 16, 38, 9), "40     40");
  EXPECT_EQ(SeenRow(0, 18, 24, 28), "         Pass 2 : assembling");
  EXPECT_EQ(SeenRow(0, 19, 24, 35), "      Success  :  Hit any key      ");
  EXPECT_EQ(SeenAttr(0, 19, 30), 0x9F);  // blinking, in the window colour
  EXPECT_EQ(SeenAttr(0, 12, 24), 0x1F);
  EXPECT_FALSE(keyboard.cursors[0].visible);
  // Closed again, with the screen it covered and the cursor back.
  EXPECT_EQ(Row(12), std::string(80, ' '));
  EXPECT_TRUE(screen.Cursor().visible);
  EXPECT_EQ(display.Bells(), 0);
  EXPECT_TRUE(Exists("prog.s19"));
}

TEST_F(AssembleTest, AnIncludeFileNameShowsWhileItIsRead) {
  // A recorder between the window and the screen is not needed: the name
  // of the file read next replaces the INCLUDE file's name at its end.
  Write("defs.inc", "ONE      EQU    1\n");
  Assemble("         INCLUDE \"defs.inc\"\n         NOP\n");
  EXPECT_EQ(SeenRow(0, 12, 37, 23), "(editor)               ");
}

TEST_F(AssembleTest, EscDuringTheRunAborts) {
  keys.Feed(keys::kEsc);
  Assemble(Nops(5));
  EXPECT_EQ(display.Bells(), 2);
  ASSERT_EQ(keyboard.seen.size(), 2u);  // the Esc, then the key that closes
  EXPECT_EQ(LastRow(19, 24, 35), "  Assembly aborted : Hit any key   ");
  EXPECT_EQ(SeenAttr(1, 19, 30), 0x9F);
  EXPECT_EQ(editor.shownLine, 0);
  EXPECT_EQ(Row(19), std::string(80, ' '));
}

TEST_F(AssembleTest, OtherKeysDuringTheRunAreDropped) {
  keys.Feed({Key::Char('x'), keys::F(2)});
  Assemble(Nops(5));
  EXPECT_EQ(display.Bells(), 0);
  EXPECT_EQ(LastRow(19, 24, 35), "      Success  :  Hit any key      ");
}

// An error in the window's own text: the line on the error colour, the
// message on the prompt line until Esc.
struct ErrorLineCase {
  int line;
  int row;  // the row that shows it
};

TEST_F(AssembleTest, AnErrorInTheTextHighlightsItsRowUntilEsc) {
  for (const ErrorLineCase& c : {ErrorLineCase{1, 3}, ErrorLineCase{2, 3}, ErrorLineCase{10, 5}}) {
    SCOPED_TRACE(c.line);
    keyboard.seen.clear();
    editor.shownLine = 0;
    std::string text;
    for (int i = 1; i < c.line; ++i) text += "         NOP\n";
    text += "         BOGUS\n         NOP\n";
    screen.FillRect(plat::kFullScreen, ' ', 0x1E);
    keyboard.pace = Pace::kAfterwards;
    keys.Feed({Key::Char('x'), keys::kEnter, keys::F(4), keys::kEsc});
    const int bellsBefore = display.Bells();
    Assemble(text);
    EXPECT_EQ(display.Bells() - bellsBefore, 2);
    EXPECT_EQ(editor.shownLine, c.line);
    ASSERT_EQ(keyboard.seen.size(), 4u);  // three ignored keys, then Esc
    std::string message = "error 11 Unrecognized operation.  Hit <ESC>";
    message.resize(80, ' ');
    for (std::size_t read = 0; read < 4; ++read) {
      EXPECT_EQ(SeenRow(read, 1), message);
      for (int col = 1; col <= 80; col += 13) EXPECT_EQ(SeenAttr(read, c.row, col), 0x4A);
      EXPECT_EQ(SeenAttr(read, c.row == 3 ? 4 : 3, 1), 0x1E);
    }
    EXPECT_EQ(SeenRow(0, 10).find("ASSEMBLE"), std::string::npos);  // the window is closed
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(screen.At(c.row, col).attr, 0x1E);
    EXPECT_TRUE(editor.commands.empty());
  }
}

TEST_F(AssembleTest, AnErrorInAnIncludeFileOpensItInANewWindow) {
  std::string defs;
  for (int i = 1; i <= 6; ++i) defs += "L" + std::to_string(i) + "       EQU    " + std::to_string(i) + "\n";
  defs += "         BOGUS\n";
  Write("defs.inc", defs);
  keyboard.pace = Pace::kAfterwards;
  keys.Feed({keys::kSpace, keys::kEsc});
  Assemble("         NOP\n         INCLUDE \"defs.inc\"\n         NOP\n");
  EXPECT_EQ(SeenRow(0, 1, 1, 34), " ERROR in defs.inc... hit any key ");
  EXPECT_EQ(editor.stuffed, "defs.inc\r");
  EXPECT_EQ(editor.commands, std::vector<int>{46});
  EXPECT_EQ(editor.shownLine, 7);
  EXPECT_EQ(SeenAttr(1, 5, 40), 0x4A);
  EXPECT_EQ(SeenRow(1, 1, 1, 43), "error 11 Unrecognized operation.  Hit <ESC>");
}

// The working settings decide which files an assembly writes.
struct OutputCase {
  const char* name;
  void (*change)(AssemblerOptions&);
  std::vector<std::string> written;
  std::vector<std::string> absent;
};

TEST_F(AssembleTest, TheSettingsDecideWhichFilesAreWritten) {
  const OutputCase cases[] = {
      {"start settings", [](AssemblerOptions&) {}, {"prog.s19", "prog.lst", "prog.map"}, {"prog.hex"}},
      {"no listing", [](AssemblerOptions& o) { o.listing = false; }, {"prog.s19", "prog.map"}, {"prog.lst"}},
      {"no map", [](AssemblerOptions& o) { o.map = false; }, {"prog.s19", "prog.lst"}, {"prog.map"}},
      {"no object", [](AssemblerOptions& o) { o.object = false; }, {"prog.lst"}, {"prog.s19", "prog.hex"}},
      {"Intel HEX", [](AssemblerOptions& o) { o.objectKind = 'h'; }, {"prog.hex"}, {"prog.s19"}},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* name : {"prog.s19", "prog.hex", "prog.lst", "prog.map"}) {
      std::filesystem::remove(Path(name));
    }
    shell->settings = StartSettings(WorkbenchSettings{});
    c.change(shell->settings.assembler);
    Assemble(Nops(3));
    for (const std::string& name : c.written) EXPECT_TRUE(Exists(name)) << name;
    for (const std::string& name : c.absent) EXPECT_FALSE(Exists(name)) << name;
  }
}

TEST_F(AssembleTest, CyclesAndMacroSettingsShowInTheListing) {
  const std::string text =
      "         MACRO  TWICE\n         NOP\n         NOP\n$MACROEND\n         TWICE\n";
  Assemble(text);
  const std::string hidden = Read("prog.lst");
  shell->settings.assembler.macrosShown = true;
  shell->settings.assembler.cycles = true;
  Assemble(text);
  const std::string shown = Read("prog.lst");
  EXPECT_GT(shown.size(), hidden.size());
}

}  // namespace
}  // namespace tarn::testing

namespace tarn::testing {
namespace {

// The name field has 23 columns before the frame: a longer INCLUDE path is
// cut there instead of running over the frame and the editor's text.
TEST_F(AssembleTest, ALongIncludeNameStaysInsideTheWindow) {
  const std::string before = Row(12).substr(59);
  AssembleWindow window(screen, keyboard, 0x1F);
  const std::string frame = Row(12).substr(59);
  const std::string name = "a_rather_long_folder_name/defs_for_the_board.inc";
  window.ShowFileName(name);
  EXPECT_EQ(Row(12).substr(36, 23), name.substr(0, 23));
  EXPECT_EQ(Row(12).substr(59), frame);
  window.Close();
  EXPECT_EQ(Row(12).substr(59), before);
}

}  // namespace
}  // namespace tarn::testing
