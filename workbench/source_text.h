#pragma once
// A source file's bytes as the editor holds them after loading: the text
// ends at the first Ctrl-Z, lines end at CR LF (or LF), tabs become blanks
// at stops every tabSize columns, and a line longer than an editor line
// continues on the next one.

#include <string>
#include <string_view>

namespace tarn {

inline constexpr int kEditorLineChars = 199;

// The lines joined by LF.
std::string EditorText(std::string_view fileBytes, int tabSize);

}  // namespace tarn
