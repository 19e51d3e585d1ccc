// The editor's own plain file load, used while no extension loads files:
// the file's lines (CR LF or LF ends, a Ctrl-Z ends the text, tabs to the
// tab stops, lines cut after 199 characters) into the current window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class Editor;

// The lines of a source file's bytes as the editor holds them.
std::vector<std::string> SplitSourceLines(std::string_view bytes, int tabSize);

// Loads name into the current window (" New File" when it does not exist);
// false when it cannot be read.
bool PlainLoad(Editor& editor, const std::string& name);

}  // namespace tarn
