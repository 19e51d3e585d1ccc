#include "tests/workbench/shell_fixture.h"

#include <stdexcept>

namespace tarn::testing {

bool TestKeyboard::KeyPressed() {
  if (pace == Pace::kAfterwards) return false;
  if (pace == Pace::kAtOnce && keys_.KeyPressed()) return true;
  // With kAsTyped a poll stays false until WaitForKey sets waited_; a read clears it, so the next
  // poll needs a new wait.
  return waited_ && (keys_.KeyPressed() || leaveWhenDry);
}

plat::Key TestKeyboard::ReadKey() {
  seen.push_back(display_.Shown());
  cursors.push_back(display_.ShownCursor());
  waited_ = false;
  if (keys_.KeyPressed() || !leaveWhenDry) return keys_.ReadKey();
  // The count rises before it picks, so dry reads give Alt-X, 'n' and Esc in turn, and the 41st
  // throws instead of looping on.
  if (++dryReads_ > 40) throw std::runtime_error("the keys ran out and the program went on");
  const plat::Key kLeaving[] = {plat::keys::kEsc, plat::keys::Alt('X'), plat::Key::Char('n')};
  return kLeaving[dryReads_ % 3];
}

int FakeEditor::ShowLine(long line) {
  shownLine = line;
  return kFirstTextRow + (line > 2 ? 2 : 0);
}

void FakeEditor::ShowPromptLine(std::string_view message) {
  messages.emplace_back(message);
  screen_.WriteAt(1, 1, std::string(80, ' '), 0x0F);
  screen_.WriteAt(1, 1, message, 0x0F);
}

void FakeEditor::ClearPromptLine() { screen_.WriteAt(1, 1, std::string(80, ' '), 0x0F); }

std::optional<std::string> FakeEditor::PromptFileName(std::string_view prompt) {
  prompts.emplace_back(prompt);
  if (answers.empty()) return std::nullopt;
  std::string answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

bool FakeEditor::CloseCurrentWindow() {
  ++closes;
  if (keepOnClose) return false;
  --windows;
  return true;
}

void FakeEditor::SaveAndCloseCurrentWindow() {
  ++saves;
  CloseCurrentWindow();
}

uint8_t FakeEditor::Colour(ShellColour slot) {
  switch (slot) {
    case ShellColour::kNormalText: return 0x1E;
    case ShellColour::kMarkedBlock: return 0x17;
    case ShellColour::kPromptLine: return 0x0F;
    case ShellColour::kError: return 0x4A;
    case ShellColour::kWindow: return 0x1F;
  }
  return 0x07;
}

void ShellTest::SetUp() {
  BatchFolderTest::SetUp();
  serial = std::make_unique<NoSerialTerminal>(editor, screen, keyboard);
  shell = std::make_unique<tarn::Shell>(screen, keyboard, clock, handOver, console, editor, *serial);
  shell->runChild = [this](const std::vector<std::string>& argv, plat::TerminalHandOver&) {
    children.runs.push_back(argv);
    return children.result;
  };
  editor.fileName = Path("prog.asm");
}

std::string ShellTest::SeenRow(std::size_t read, int row, int col, int count) const {
  // LastRow before any read wraps its index to the largest size_t and ends here, giving readable
  // text instead of a bad access.
  if (read >= keyboard.seen.size()) return "<no key read " + std::to_string(read) + ">";
  std::string text;
  for (int c = col; c < col + count && c <= plat::kScreenCols; ++c) {
    // Rows and columns count from 1, cells from 0: with 80 columns, row 2, column 1 is cell 80.
    text += static_cast<char>(keyboard.seen[read][(row - 1) * plat::kScreenCols + c - 1].ch);
  }
  return text;
}

uint8_t ShellTest::SeenAttr(std::size_t read, int row, int col) const {
  if (read >= keyboard.seen.size()) return 0;
  return keyboard.seen[read][(row - 1) * plat::kScreenCols + col - 1].attr;
}

}  // namespace tarn::testing
