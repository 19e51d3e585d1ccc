#pragma once
// The block commands: mark its ends, go to them, copy, move and delete it,
// hide or show it, and mark the word at the cursor.

#include "editor/editor.h"

namespace tarn {

void MarkBlockBegin(Editor& editor);
void MarkBlockEnd(Editor& editor);
void GoToBlockBegin(Editor& editor);
void GoToBlockEnd(Editor& editor);
void HideOrShowBlock(Editor& editor);
void MarkWord(Editor& editor);
void CopyBlock(Editor& editor);
void MoveBlock(Editor& editor);
void DeleteBlock(Editor& editor);

// The cursor of the current window to a position on its own text.
void PlaceCursor(Editor& editor, EditWindow& window, TextPosition position);

}  // namespace tarn
