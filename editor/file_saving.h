#pragma once
// Saving a window's text with a backup of the previous version, and writing
// the block to a file. The new bytes go to a temporary file beside the old
// one and take its name only once they are safe on the disk, so a failure or
// the abort key at any step leaves the old file and the text as they were.

#include <string>
#include <string_view>

#include "editor/editor.h"
#include "editor/file_state.h"

namespace tarn {

inline constexpr std::string_view kSaveAsPrompt = "Save file as : ";

// Saves the window's text under name (a NONAME.ASM name asks "Save file as
// : " first); true when saved. pollAbort: the abort key is looked for once
// per line.
bool SaveText(Editor& editor, FileState& files, EditWindow& window, const std::string& name,
              bool pollAbort = true);

// ^K^W: the block to a file, after " Filename to Write to".
void WriteBlockCommand(Editor& editor, const FileState& files);

// The bytes under name: 0, or the message number of the failure. A regular
// file that exists gets its .BAK backup when asked.
int WriteFileBytes(const std::string& name, std::string_view bytes, bool backup);

}  // namespace tarn
