// An assembly reads a window's text straight from the editor's lines.
#include "editor/editor_line_source.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "assembler/assembler.h"
#include "workbench/batch_files.h"
#include "tests/editor/editor_fixture.h"

namespace tarn::testing {
namespace {

namespace fs = std::filesystem;

class LineSourceTest : public EditorTest {
 protected:
  // The process id in the folder name keeps test runs going on at the same time out of each
  // other's files.
  LineSourceTest() : folder(fs::temp_directory_path() / ("editor_asm_" + std::to_string(::getpid()))) {
    fs::create_directories(folder);
  }
  ~LineSourceTest() override { fs::remove_all(folder); }

  fs::path folder;
};

TEST_F(LineSourceTest, WalksTheLinesWithTheirLengths) {
  Load({"  ORG $200", "", "LOOP BRA LOOP"});
  EditorLineSource source(W());
  LineSource::LineRef line = source.FirstLineOf();
  std::vector<std::string> read;
  // A null reference ends the walk. An empty line still has a reference of its own, so it does not
  // stop the loop early.
  for (; line != nullptr; line = source.NextLine(line)) {
    read.emplace_back(source.LineChars(line), static_cast<std::size_t>(source.LineLength(line)));
  }
  EXPECT_EQ(read, (std::vector<std::string>{"  ORG $200", "", "LOOP BRA LOOP"}));
}

TEST_F(LineSourceTest, AnAssemblyOfTheEditedTextWritesItsObject) {
  Load({"        ORG   $0200", "START   LDA   #$55"});
  // Edit in memory: the assembler sees the edit without any save.
  Press(keys::kCtrlPgDn);
  Press(keys::kEnter);
  Type("        BRA   START");
  const std::string name = (folder / "prog.asm").string();
  // The object file's place follows from this name: prog.asm in the test folder leads to prog.s19
  // beside it.
  W().fileName = name;
  EditorLineSource source(W());
  AssemblerOptions options;
  options.listing = false;
  options.map = false;
  DiskOutputOpener opener(DiskOutputSettings{});
  SilentProgress progress;
  DiskIncludeOpener includes;
  const AssemblyResult result = Assemble(name, options, source, opener, progress, includes);
  ASSERT_EQ(result.status, kAssemblyOk) << result.message;
  // The record sought is S1 with count 07, for two address bytes, four data bytes and the
  // checksum, which is left out of the search. FC is -4, counted from $0204, the address after the
  // branch, back to START at $0200.
  std::ifstream object(folder / "prog.s19");
  std::stringstream text;
  text << object.rdbuf();
  // LDA #$55 (A6 55) then BRA back to $0200 (20 FC).
  EXPECT_NE(text.str().find("S1070200A65520FC"), std::string::npos) << text.str();
}

TEST_F(LineSourceTest, AnErrorLineIsShownWithTwoLinesAbove) {
  LoadNumbered(50);
  E().ShowLineNumber(30);
  // Row reads the screen, so the editor gets a turn to redraw before the check; the later checks
  // need only the window's own state.
  editor->ProcessWaitingKeys();
  EXPECT_EQ(CurrentText(), "line 30");
  EXPECT_EQ(W().cursorRow, 3);
  EXPECT_EQ(Row(3), "line 28");
  EXPECT_EQ(W().lineNumber, 30);
  // A number past the end goes to the last line.
  E().ShowLineNumber(999);
  EXPECT_EQ(CurrentText(), "line 50");
  E().ShowLineNumber(2);
  EXPECT_EQ(W().cursorRow, 1);
}

}  // namespace
}  // namespace tarn::testing
