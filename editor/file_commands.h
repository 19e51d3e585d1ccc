#pragma once
// The file commands: save, save as, save and close, exit with the "not
// saved" question, change folder and change the default extension.

#include "editor/editor.h"
#include "editor/file_state.h"

namespace tarn {

// Closes the current window. A modified text that no other window shows is
// saved first: after the question when askToSave (yes saves, no discards,
// Esc keeps the window), else without asking. False when the window stays
// open (Esc, or a save that failed).
bool CloseCurrentWindow(Editor& editor, FileState& files, bool askToSave);

// ^K^S: the window's text under its name (save as for a bare NONAME.ASM);
// true when saved.
bool SaveCommand(Editor& editor, FileState& files, bool pollAbort = true);
// ^K^N: under a new name, which every window on the text then takes.
bool SaveAsCommand(Editor& editor, FileState& files, bool pollAbort = true);
// ^K^X: save, then close the window when the save worked and named it.
void SaveAndCloseCommand(Editor& editor, FileState& files);
// F5, Alt-X, Alt-F5, ^K^Q: close with the question, then leave.
void ExitCommand(Editor& editor, FileState& files);
// ^J^D and ^J^E.
void ChangeDirectoryCommand(Editor& editor);
void DefaultExtensionCommand(Editor& editor);

}  // namespace tarn
