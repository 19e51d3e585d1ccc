#pragma once
// The bytes a save or a block write puts into a file.

#include <functional>
#include <string>

#include "editor/file_format.h"
#include "editor/search_lines.h"

namespace tarn {

// The whole text from `first`: each line up to its length, line ends
// between the lines, then the file's end. False when `aborted` (polled once
// per line) stopped it.
bool EncodeText(const TextLine* first, const SaveLayout& layout, std::string& out,
                const std::function<bool()>& aborted);

// The block: from begin's column on its line to end's column - 1 on its
// line, line ends between the lines, then the file's end; no compression.
bool EncodeBlock(LinePosition begin, LinePosition end, const SaveLayout& layout, std::string& out,
                 const std::function<bool()>& aborted);

}  // namespace tarn
