/*
 * Turns a stream of bytes into a chain of lines. Each buffer from the source goes to the decoder,
 * which hands finished lines to a callback that allocates them, links them behind the tail and
 * moves the tail on. A refused line ends the reading; an abort, a failed read or the end of the
 * data lets the decoder finish first. Lines already linked stay in each case.
 */
#include "editor/file_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace tarn {

void LinkLineAfter(TextLine* after, TextLine* line) {
  line->prev = after;
  if (after == nullptr) {
    line->next = nullptr;
    return;
  }
  // The old successor must be taken over before after->next is overwritten, or the rest of the
  // chain is lost.
  line->next = after->next;
  if (after->next != nullptr) after->next->prev = line;
  after->next = line;
}

namespace {

// One line read: room for its length + 1 (a 200-character line keeps room
// for 200, the most any line may ask for).
TextLine* MakeReadLine(LineMemory& memory, std::string_view chars) {
  const std::size_t length = chars.size();
  // A 10-character line needs 10 + 2 + 4416 = 4428 bytes free; with less, the callback refuses it.
  if (memory.Available() < length + 2 + kReadingReserve) return nullptr;
  const int room = std::min(static_cast<int>(length) + 1, kMaxLineChars);
  TextLine* line = memory.NewLine(room);
  if (line == nullptr) return nullptr;
  std::memcpy(LineChars(line), chars.data(), length);
  return line;
}

}  // namespace

ReadOutcome ReadLines(const ByteSource& source, int tabSize, LineMemory& memory, TextLine* after,
                      const std::function<bool()>& aborted) {
  ReadOutcome outcome;
  TextLine* tail = after;
  const bool wasReading = memory.readingFile;
  memory.readingFile = true;
  FileDecoder decoder(tabSize, [&](std::string_view chars) {
    TextLine* line = MakeReadLine(memory, chars);
    if (line == nullptr) return false;
    LinkLineAfter(tail, line);
    tail = line;
    outcome.lastRead = line;
    ++outcome.lines;
    return true;
  });
  const std::unique_ptr<char[]> buffer(new char[kTransferBuffer]);
  for (;;) {
    if (aborted && aborted()) {
      outcome.aborted = true;
      decoder.Finish();  // what has been read so far stays
      break;
    }
    // Cleared so that a source failing without setting errno yields EIO, not a stale error.
    errno = 0;
    const long got = source(buffer.get(), kTransferBuffer);
    if (got < 0) {
      outcome.error = errno != 0 ? errno : EIO;
      decoder.Finish();
      break;
    }
    if (got == 0) {
      decoder.Finish();
      break;
    }
    if (!decoder.Feed(std::string_view(buffer.get(), static_cast<std::size_t>(got)))) break;
  }
  memory.readingFile = wasReading;
  outcome.truncated = decoder.Stopped();
  outcome.style = decoder.Style();
  outcome.endedWithLineEnd = decoder.EndedWithLineEnd();
  return outcome;
}

}  // namespace tarn
