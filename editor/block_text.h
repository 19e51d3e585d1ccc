#pragma once
// What the block commands need to know about the block: where a position
// lies against it, its characters, and which window shows a line.

#include <string>
#include <vector>

#include "editor/editor.h"

namespace tarn {

// The characters 1..length of a line.
std::string LineText(const TextLine* line);
// Characters from..to-1 of a line (clipped to its length).
std::string LineSlice(const TextLine* line, int from, int to);
// Exactly to - from characters from column from on, blanks past the text.
std::string LineColumns(const TextLine* line, int from, int to);
// Writes text into a line from col on (the line must have the room).
void PutText(TextLine& line, int col, const std::string& text);
// Blanks a line from col to its capacity.
void BlankFrom(TextLine& line, int col);

// Whether the block's ends are usable: BlockEnd reachable from BlockBegin,
// after it on a single line (BlockHidden not looked at).
bool BlockEndsValid(const Editor& editor);
// Whether a position lies in the block: strictly after BlockBegin and before
// BlockEnd, or (wide) with the two ends counted in.
bool InBlock(const Editor& editor, TextPosition position, bool wide);
// Whether line is one of the lines from..to (to reachable from from).
bool LineBetween(const TextLine* from, const TextLine* to, const TextLine* line);

// The block's text, one piece per line: from BlockBegin's column to the
// end of its line, whole middle lines, and columns 1 .. BlockEnd - 1 of
// BlockEnd's line (blanks included).
std::vector<std::string> BlockPieces(const Editor& editor);

// The open window (the current one first) whose text holds the line.
EditWindow* WindowOfLine(Editor& editor, const TextLine* line);
// Every window on the text marked modified.
void MarkTextModified(Editor& editor, int fileId);

}  // namespace tarn
