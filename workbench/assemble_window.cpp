#include "workbench/assemble_window.h"

#include <string>

namespace tarn {
namespace {

constexpr uint8_t kBlink = 0x80;
constexpr int kCaptionCol = 24;

}  // namespace

AssembleWindow::AssembleWindow(plat::Screen& screen, plat::Keyboard& keyboard, uint8_t attr)
    : screen_(screen),
      keyboard_(keyboard),
      attr_(attr),
      window_(screen, kAssembleRect, " ASSEMBLE ", tui::PopupStyle{attr, attr, attr, true,
                                                                  plat::FrameStyle::kSingle}) {
  screen_.HideCursor();
  Put({12, kCaptionCol}, "Assembling : (editor) ");
  Put({14, kCaptionCol}, "    Labels :  0");
  Put({15, kCaptionCol}, "     Lines :  Total  Current");
  Put(kBottomField, "          <ESC> to abort           ");
  screen_.Flush();
}

// A field ends at the frame: a long INCLUDE path is cut there rather than
// written over the frame and the editor's text beside the window.
void AssembleWindow::Put(FieldPos at, std::string_view text) {
  const std::size_t room = static_cast<std::size_t>(kAssembleRect.right - at.col);
  screen_.WriteAt(at.row, at.col, text.substr(0, room), attr_);
}

void AssembleWindow::ShowPass(std::string_view caption) {
  Put(kPassField, caption);
  screen_.Flush();
}

// The labels count goes to the screen with the next line counters (every
// 32 lines), so a source full of labels does not redraw per label.
void AssembleWindow::ShowLabels(long count) { Put(kLabelsField, std::to_string(count)); }

void AssembleWindow::ShowTotalLines(long count) { Put(kTotalLinesField, std::to_string(count)); }

void AssembleWindow::ShowCurrentLine(std::string_view text) {
  Put(kCurrentLineField, text);
  screen_.Flush();
}

void AssembleWindow::ShowFileName(std::string_view text) {
  Put(kFileNameField, text);
  screen_.Flush();
}

void AssembleWindow::ClearLineCounters() {
  Put(kTotalLinesField, std::string(14, ' '));
  screen_.Flush();
}

bool AssembleWindow::EscPressed() {
  if (!keyboard_.KeyPressed()) return false;
  return keyboard_.ReadKey() == plat::keys::kEsc;
}

void AssembleWindow::FinishWith(std::string_view text) {
  screen_.WriteAt(kBottomField.row, kBottomField.col, text, static_cast<uint8_t>(attr_ | kBlink));
  screen_.Flush();
  keyboard_.ReadKey();
  Close();
}

void AssembleWindow::FinishSuccess() { FinishWith("      Success  :  Hit any key      "); }

void AssembleWindow::FinishAborted() {
  screen_.Bell();
  screen_.Bell();
  FinishWith("  Assembly aborted : Hit any key   ");
}

void AssembleWindow::Close() {
  if (!window_.IsOpen()) return;
  window_.Close();
  screen_.Flush();
}

}  // namespace tarn
