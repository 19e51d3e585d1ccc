/*
 * Walks the chain of lines from the request's start position, building each line's searched text
 * in one reused string and asking the LineMatcher for a column in it. Column 0 stands for no match
 * throughout, so the walk moves on to the neighbouring line until a match, the block's far line,
 * the end of the chain or an abort stops it.
 */
#include "editor/search_lines.h"

#include <string>

namespace tarn {

namespace {

// A match counts within the block when its start lies in it, ends included.
bool StartsInBlock(const SearchBlock& block, const TextLine* line, int col) {
  if (line == block.begin.line && col < block.begin.col) return false;
  if (line == block.end.line && col > block.end.col) return false;
  return true;
}

int FindInLine(const SearchRequest& request, std::string& searched, TextLine* line, int col) {
  BuildSearchedText(searched, std::string_view(LineChars(line), line->capacity), LineLength(line),
                    line->next == nullptr);
  const LineMatcher& m = *request.matcher;
  if (!request.backward) {
    // A match before the block's begin column is retried one column further on; on a later line a
    // rejected match lies past the end column, and so would its successors.
    int at = m.FindForward(searched, col);
    while (at != 0 && request.block != nullptr && !StartsInBlock(*request.block, line, at))
      at = line == request.block->begin.line ? m.FindForward(searched, at + 1) : 0;
    return at;
  }
  int at = m.FindBackward(searched, col);
  // The limit bounds a match's last column: with length 3 and a match at 10, which ends at 12, the
  // retry passes 11 and finds starts up to 9.
  while (at != 0 && request.block != nullptr && !StartsInBlock(*request.block, line, at))
    at = line == request.block->end.line ? m.FindBackward(searched, at + m.Length() - 2) : 0;
  return at;
}

}  // namespace

SearchOutcome SearchText(const SearchRequest& request, LinePosition* found) {
  std::string searched;
  TextLine* line = request.start.line;
  int col = request.start.col;
  const TextLine* last = nullptr;  // the line after which an L search gives up
  if (request.block != nullptr) last = request.backward ? request.block->begin.line : request.block->end.line;
  while (line != nullptr) {
    if (request.aborted && request.aborted()) return SearchOutcome::kAborted;
    const int at = FindInLine(request, searched, line, col);
    if (at != 0) {
      *found = {line, at};
      return SearchOutcome::kFound;
    }
    // Tested after the search, so the block's far line is still searched itself.
    if (line == last) break;
    if (request.backward) {
      line = line->prev;
      // The 2 takes in the line-end characters, so matches reaching into them are found.
      if (line != nullptr) col = LineLength(line) + 2;
    } else {
      line = line->next;
      col = 1;
    }
  }
  return SearchOutcome::kNotFound;
}

}  // namespace tarn
