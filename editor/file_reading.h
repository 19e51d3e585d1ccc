#pragma once
// Reading a file's bytes into lines linked into a text: each line gets a
// buffer of its length + 2 bytes, and reading stops, with what has been read
// so far, when memory runs short, the abort key is typed or a read fails.

#include <cstddef>
#include <functional>

#include "editor/file_format.h"
#include "editor/text_line.h"

namespace tarn {

inline constexpr std::size_t kTransferBuffer = 4096;
// Free memory a line needs beyond its own bytes while a file is read in.
inline constexpr std::size_t kReadingReserve = 16 + 4400;

struct ReadOutcome {
  TextLine* lastRead = nullptr;  // the last line linked in, nullptr for none
  long lines = 0;
  bool truncated = false;  // memory ran short
  bool aborted = false;    // the abort key
  int error = 0;           // the system error of a failed read
  LineEndStyle style;
  bool endedWithLineEnd = false;
};

// Fills buf with up to size bytes; returns the count (0 at the end of the
// file) or -1 with errno set.
using ByteSource = std::function<long(char* buf, std::size_t size)>;

// Links the lines read after `after` (which may be nullptr for a text of no
// lines yet; then the first line read starts the chain).
ReadOutcome ReadLines(const ByteSource& source, int tabSize, LineMemory& memory, TextLine* after,
                      const std::function<bool()>& aborted);

// Links `line` after `after` (nullptr: line stands alone).
void LinkLineAfter(TextLine* after, TextLine* line);

}  // namespace tarn
