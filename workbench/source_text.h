#pragma once
// A source file's bytes as the editor holds them after loading: the text
// ends at the first Ctrl-Z, lines end at CR LF (or LF), a line of 200 or
// more characters continues on the next one after its 199th, and tabs
// become blanks at stops every tabSize columns, within 200 columns.

#include <string>
#include <string_view>

namespace tarn {

inline constexpr int kEditorLineChars = 199;

// The lines joined by LF.
std::string EditorText(std::string_view fileBytes, int tabSize);

}  // namespace tarn
