#pragma once
// Loading a file into a window and inserting a file at the cursor.

#include <string>

#include "editor/editor.h"
#include "editor/file_state.h"

namespace tarn {

// The name typed at " Pathname of file" into the current window's fresh
// text: true when loaded (or a new file), false when the load is abandoned.
bool LoadIntoWindow(Editor& editor, FileState& files, const std::string& typed);

// Reads the file (a normalised name) into the current text at the cursor;
// the inserted text becomes the block.
void InsertFile(Editor& editor, const std::string& name);

// ^K^R: " Read file", then InsertFile.
void ReadFileCommand(Editor& editor);

// How the name stands on disk.
enum class NameKind { kMissing, kRegular, kFolder, kDevice };
NameKind KindOfName(const std::string& name);

}  // namespace tarn
