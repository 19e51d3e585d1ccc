// The editor's file reading: bytes in pieces of any size, any tab size,
// sometimes with memory running short or a read failing, into a linked
// text whose every line must fit its buffer.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "editor/file_reading.h"
#include "fuzz/fuzz_support.h"

using namespace tarn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int tabSize = 1 + data[0] % 16;
  const std::size_t piece = 1 + data[1] % 64 * 67;  // 1 .. 4222 bytes a read
  const uint8_t mode = data[2];
  data += 3;
  size -= 3;

  // Mode bit 0: a tight memory ceiling, so reading stops short.
  LineMemory memory(mode & 1 ? LineMemory::kHeadroom + kReadingReserve + 600 : LineMemory::kDefaultLimit);
  std::size_t at = 0;
  const ByteSource source = [&](char* buf, std::size_t max) -> long {
    // Mode bit 1: the read fails half way.
    if ((mode & 2) && at >= size / 2 && at > 0) {
      errno = EIO;
      return -1;
    }
    const std::size_t n = std::min({max, piece, size - at});
    std::memcpy(buf, data + at, n);
    at += n;
    return static_cast<long>(n);
  };
  int polls = 0;
  const ReadOutcome outcome = ReadLines(source, tabSize, memory, nullptr, [&] {
    return (mode & 4) != 0 && ++polls > 3;  // Mode bit 2: the abort key
  });

  long count = 0;
  TextLine* first = outcome.lastRead == nullptr ? nullptr : FirstLineFrom(outcome.lastRead);
  for (TextLine* line = first; line != nullptr; line = line->next) {
    ++count;
    fuzz::Check(line->next == nullptr || line->next->prev == line, "a broken line chain");
    fuzz::Check(line->capacity <= kMaxCapacity, "a line buffer past the largest");
    fuzz::Check(LineLength(line) <= line->capacity, "a line longer than its buffer");
    fuzz::Check(LineLength(line) <= kMaxLineChars, "a line longer than a line may be");
    if (line->next == nullptr) fuzz::Check(line == outcome.lastRead, "the last line read is not the last");
  }
  fuzz::Check(count == outcome.lines, "the line count is not the lines linked");
  if (first != nullptr) memory.FreeChain(first);
  fuzz::Check(memory.Used() == 0, "line memory not given back");
  return 0;
}
