#pragma once
// The search over the lines of a text, forward or backward from a position,
// optionally confined to the block (L).

#include <functional>

#include "editor/search_match.h"
#include "editor/text_line.h"

namespace tarn {

struct LinePosition {
  TextLine* line = nullptr;
  int col = 1;
};

// The block as an L search sees it.
struct SearchBlock {
  LinePosition begin;
  LinePosition end;
};

enum class SearchOutcome { kFound, kNotFound, kAborted };

struct SearchRequest {
  const LineMatcher* matcher = nullptr;
  bool backward = false;
  const SearchBlock* block = nullptr;  // set for L
  LinePosition start;                  // the line and the start column
  std::function<bool()> aborted;       // polled once per line
};

// The column found is the match's first column.
SearchOutcome SearchText(const SearchRequest& request, LinePosition* found);

}  // namespace tarn
