// The commands the editor core runs itself, one function per command code
// (the table in core_command_table.cpp maps codes to them). Each works on
// the current window; Dispatch applies the after-command rules.
#pragma once

namespace tarn {

class Editor;

using CoreCommand = void (*)(Editor&);

// The core's function for a code, nullptr when the core has none.
CoreCommand FindCoreCommand(int code);

namespace core {
// Movement.
void CharLeft(Editor& editor);
void CharRight(Editor& editor);
void WordLeft(Editor& editor);
void WordRight(Editor& editor);
void LineUp(Editor& editor);
void LineDown(Editor& editor);
void ScrollViewBack(Editor& editor);
void ScrollViewOn(Editor& editor);
void PageDown(Editor& editor);
void PageUp(Editor& editor);
void TextBegin(Editor& editor);
void TextEnd(Editor& editor);
void LineBegin(Editor& editor);
void LineEnd(Editor& editor);
void WindowTop(Editor& editor);
void WindowBottom(Editor& editor);
void GoToLine(Editor& editor);
void GoToColumn(Editor& editor);
void GoToPrevious(Editor& editor);
// Typing.
void RestoreDeletedLine(Editor& editor);
void RestoreLine(Editor& editor);
void Tab(Editor& editor);
void Literal(Editor& editor);
void NewLine(Editor& editor);
void SplitLine(Editor& editor);
// Deleting.
void DeleteChar(Editor& editor);
void DeleteLeft(Editor& editor);
void DeleteWordRight(Editor& editor);
void DeleteToLineEnd(Editor& editor);
void DeleteLine(Editor& editor);
// Windows.
void AddWindow(Editor& editor);
void ResizeWindows(Editor& editor);
void NextWindow(Editor& editor);
void PreviousWindow(Editor& editor);
// Toggles and utilities.
void ShowVersion(Editor& editor);
void ShowFreeMemory(Editor& editor);
void ToggleInsert(Editor& editor);
void ToggleIndent(Editor& editor);
void ToggleTabs(Editor& editor);
void SetUndoLimit(Editor& editor);
void DoNothing(Editor& editor);
}  // namespace core

}  // namespace tarn
