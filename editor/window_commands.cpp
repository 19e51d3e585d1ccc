// The window and toggle commands, and the two information lines.
#include <string>

#include "editor/core_commands.h"
#include "editor/editor.h"

namespace tarn::core {
namespace {

// Draws the screen first so that the caller's message is visible during the wait. Key bytes other
// than 27 (Esc) are read and dropped, so nothing typed meanwhile runs as a command.
void WaitForEsc(Editor& editor) {
  editor.ShowScreen();
  while (editor.ReadKeyByte() != 27) {
  }
  editor.ClearPromptLine();
}

}  // namespace

void AddWindow(Editor& editor) { editor.AddWindowCommand(); }
void ResizeWindows(Editor& editor) { editor.ResizeWindows(); }
void NextWindow(Editor& editor) { editor.NextWindow(); }
void PreviousWindow(Editor& editor) { editor.PreviousWindow(); }

void ShowVersion(Editor& editor) {
  editor.ShowMessage("TARN version 3.02 ... hit <ESC>");
  WaitForEsc(editor);
}

void ShowFreeMemory(Editor& editor) {
  editor.ShowMessage(" " + std::to_string(editor.Memory.Available()) + MessageText(msg::kRamBytesFree) +
                     "-" + MessageText(msg::kPressEsc));
  WaitForEsc(editor);
}

// The three toggles flip a flag of the current window alone, so other windows keep their own
// modes. A current window must exist.
void ToggleInsert(Editor& editor) {
  editor.CurrentWindow->insertMode = !editor.CurrentWindow->insertMode;
}

void ToggleIndent(Editor& editor) {
  editor.CurrentWindow->autoIndent = !editor.CurrentWindow->autoIndent;
}

void ToggleTabs(Editor& editor) { editor.CurrentWindow->fixedTabs = !editor.CurrentWindow->fixedTabs; }

void SetUndoLimit(Editor& editor) {
  const std::optional<long> limit =
      editor.AskNumber(MessageText(msg::kUndoLimit), editor.UndoLimit, 0, 32767);
  // No answer leaves the limit, the configuration and the deleted lines as they were.
  if (!limit) return;
  editor.UndoLimit = static_cast<int>(*limit);
  // The configuration's copy moves together with the live limit; the narrowing cast relies on the
  // 0 to 32767 range asked for above.
  editor.Config.undoLimit = static_cast<uint16_t>(*limit);
  // Lines beyond the new limit are freed, the oldest first.
  while (static_cast<int>(editor.DeletedLines.size()) > editor.UndoLimit) {
    // With 10 lines held and a new limit of 4 this runs six times; a limit of 0 empties the store.
    editor.DropOldestDeletedLine();
  }
}

void DoNothing(Editor&) {}

}  // namespace tarn::core
