/*
 * Translates the shell's requests into calls on the editor, and passes workbench codes the other
 * way to the attached Workbench. Saving, closing and redrawing allow for there being no current
 * window, but CurrentText and ShowLine dereference it at once and need one open. The keyboard
 * class asks the editor for waiting keys first and turns to the underlying keyboard only when
 * there are none.
 */
#include "workbench/editor_adapter.h"

#include "editor/command_codes.h"
#include "editor/editor_config.h"
#include "editor/file_names.h"
#include "workbench/workbench_commands.h"

namespace tarn {

bool EditorAdapter::WorkbenchCommand(Editor& /*editor*/, int code) {
  // A key typed right after the last may have put the editor's redraw
  // off: the shell's windows open over the whole editor picture.
  RedrawAll();
  return workbench_ != nullptr && workbench_->WorkbenchCommand(code);
}

std::string EditorAdapter::CurrentFileName() {
  return editor_.CurrentWindow != nullptr ? editor_.CurrentWindow->fileName : std::string(kUnnamedWindow);
}

LineSource& EditorAdapter::CurrentText() {
  // The adapter owns this line source and replaces it on the next call, so a reference from an
  // earlier call must not be kept.
  text_ = std::make_unique<EditorLineSource>(*editor_.CurrentWindow);
  return *text_;
}

int EditorAdapter::ShowLine(long line) {
  editor_.ShowLineNumber(line);
  // The background work brings the status row's Line and Byte up to date.
  editor_.RedrawNeeded = true;
  editor_.Idle();
  editor_.RedrawAll();
  const EditWindow& window = *editor_.CurrentWindow;
  // Both rows count from 1, hence the - 1: a window whose text starts at row 2, with the cursor in
  // its third row, gives 2 + 3 - 1 = 4.
  return window.firstTextRow + window.cursorRow - 1;
}

std::optional<std::string> EditorAdapter::PromptFileName(std::string_view prompt) {
  std::optional<std::string> typed = editor_.PromptInput(prompt, 66, editor_.Prompts.readFile);
  if (!typed || typed->empty() || editor_.AbortRequested) return std::nullopt;
  // Remembered as typed, before normalising, and handed to the next prompt; abandoned or empty
  // input leaves the earlier name in place.
  editor_.Prompts.readFile = *typed;
  return NormaliseFileName(*typed, true, DefaultExtension());
}

std::string EditorAdapter::KeysOf(int command) {
  return editor_.Keys.KeysFor(static_cast<uint8_t>(command));
}

void EditorAdapter::SaveCurrentWindow() {
  if (editor_.CurrentWindow != nullptr) commands_.SaveCurrentWindow(editor_);
}

bool EditorAdapter::CloseCurrentWindow() {
  // Having no window counts as closed, so a caller that goes on only after true is not held up.
  if (editor_.CurrentWindow == nullptr) return true;
  return commands_.CloseCurrentWindow(editor_, true);
}

void EditorAdapter::SaveAndCloseCurrentWindow() {
  if (editor_.CurrentWindow != nullptr) commands_.SaveAndCloseCurrentWindow(editor_);
}

void EditorAdapter::RedrawAll() {
  editor_.RedrawNeeded = true;
  if (editor_.CurrentWindow != nullptr) {
    editor_.RedrawAll();
    editor_.DrawFunctionKeyLine();
  }
}

uint8_t EditorAdapter::Colour(ShellColour slot) {
  switch (slot) {
    case ShellColour::kNormalText: return editor_.Attr(kNormalText);
    case ShellColour::kMarkedBlock: return editor_.Attr(kMarkedBlock);
    case ShellColour::kPromptLine: return editor_.Attr(kPromptLine);
    case ShellColour::kError: return editor_.Attr(kShellSlot4);
    case ShellColour::kWindow: return editor_.Attr(kShellSlot9);
  }
  return 0x07;
}

}  // namespace tarn

namespace tarn {

plat::Key EditorKeyboard::ReadKey() {
  if (editor_.KeyWaiting()) return editor_.ReadKey();
  return editor_.keyboard.ReadKey();
}

bool EditorKeyboard::WaitForKey(int timeoutMs) {
  if (editor_.KeyWaiting()) return true;
  editor_.keyboard.WaitForKey(timeoutMs);
  return editor_.KeyWaiting();
}

void EditorKeyboard::PushKey(plat::Key key) {
  const std::string bytes = plat::KeyBytes(key);
  // Pushed back last byte first, so that the first byte is the next one read.
  for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) {
    editor_.PushBackKey(static_cast<uint8_t>(*it));
  }
}

}  // namespace tarn
