#pragma once
// The editor as the shell sees it: the EditorPort calls on the real
// editor, and the seam through which the editor hands the workbench codes
// (155..165, 167) back to the shell.

#include <memory>

#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_line_source.h"
#include "editor/editor_seams.h"
#include "workbench/editor_port.h"

namespace tarn {

class Workbench;

class EditorAdapter final : public EditorPort, public ShellCommands {
 public:
  EditorAdapter(Editor& editor, EditorCommands& commands) : editor_(editor), commands_(commands) {}

  // Where the workbench codes go; set before the editor runs.
  void SetWorkbench(Workbench* workbench) { workbench_ = workbench; }

  // ShellCommands
  bool WorkbenchCommand(Editor& editor, int code) override;

  // EditorPort
  int WindowCount() override { return editor_.OpenWindowCount(); }
  std::string CurrentFileName() override;
  LineSource& CurrentText() override;
  int ShowLine(long line) override;
  void ShowPromptLine(std::string_view text) override { editor_.ShowMessage(text); }
  void ClearPromptLine() override { editor_.ClearPromptLine(); }
  std::optional<std::string> PromptFileName(std::string_view prompt) override;
  std::string DefaultExtension() override { return tarn::DefaultExtension(editor_.Config); }
  void StuffKeys(std::string_view keyBytes) override { editor_.StuffKeys(keyBytes); }
  std::string KeysOf(int command) override;
  void RunCommand(int command) override { editor_.Dispatch(command); }
  void AddWindowNamed(const std::string& name) override { editor_.AddWindowNamed(name); }
  std::size_t PathnamePromptChars() override { return editor_.PathnamePromptChars(); }
  void SaveCurrentWindow() override;
  bool CloseCurrentWindow() override;
  void SaveAndCloseCurrentWindow() override;
  bool Ended() override { return editor_.QuitEditor || editor_.CurrentWindow == nullptr; }
  void SetEditorLastRow(int row) override { editor_.SetEditorLastRow(row); }
  void RedrawAll() override;
  uint8_t Colour(ShellColour slot) override;

 private:
  Editor& editor_;
  EditorCommands& commands_;
  Workbench* workbench_ = nullptr;
  std::unique_ptr<EditorLineSource> text_;
};

}  // namespace tarn

namespace tarn {

// The keyboard as the shell's windows read it: through the editor's
// typeahead, so keys typed ahead and keys stuffed by the program come in
// the order they were given.
class EditorKeyboard final : public plat::Keyboard {
 public:
  explicit EditorKeyboard(Editor& editor) : editor_(editor) {}
  bool KeyPressed() override { return editor_.KeyWaiting(); }
  // Waits on the keyboard itself when the typeahead is empty, so the cursor
  // stays where the shell's window put it.
  plat::Key ReadKey() override;
  bool WaitForKey(int timeoutMs) override;
  void PushKey(plat::Key key) override;
  bool AltHeld() override { return editor_.keyboard.AltHeld(); }

 private:
  Editor& editor_;
};

}  // namespace tarn
