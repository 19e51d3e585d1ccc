/*
 * Measures lines and allocates, grows and frees them against a byte count held under a limit.
 * NewLine and EnsureRoom check that count before they allocate and raise it only after success, so
 * a refusal leaves both the count and the line as they were. Free gives back what the two have
 * charged.
 */
#include "editor/text_line.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tarn {

int LineLength(const TextLine* line) {
  // Relies on the buffer being blank beyond the text; trailing blanks therefore never count
  // towards the length.
  int col = line->capacity;
  while (col > 0 && line->At(col) == ' ') --col;
  return col;
}

TextLine* FirstLineFrom(TextLine* line) {
  while (line->prev != nullptr) line = line->prev;
  return line;
}

int LineMemory::RoundLine(int n) const {
  if (readingFile) return n + 1;
  // For example 7 gives 8, 8 gives 16 and 200 gives 208, hence a capacity of 207.
  return (n & ~7) + 8;
}

bool LineMemory::Fits(std::size_t bytes) const {
  return used_ + bytes + kHeadroom <= limit_;
}

std::size_t LineMemory::Available() const {
  // Comparing first keeps the unsigned subtraction from wrapping.
  return used_ + kHeadroom >= limit_ ? 0 : limit_ - kHeadroom - used_;
}

TextLine* LineMemory::NewLine(int n, RoomStatus* status) {
  auto fail = [status](RoomStatus why) -> TextLine* {
    if (status != nullptr) *status = why;
    return nullptr;
  };
  if (n > kMaxLineChars) return fail(RoomStatus::kTooLong);
  const int size = RoundLine(std::max(n, 0));
  const std::size_t bytes = static_cast<std::size_t>(size) + kRecordBytes;
  if (!Fits(bytes)) return fail(RoomStatus::kNoMemory);
  TextLine* line = new (std::nothrow) TextLine;
  if (line == nullptr) return fail(RoomStatus::kNoMemory);
  line->chars.reset(new (std::nothrow) char[static_cast<std::size_t>(size)]);
  if (!line->chars) {
    delete line;
    return fail(RoomStatus::kNoMemory);
  }
  std::memset(line->chars.get(), ' ', static_cast<std::size_t>(size));
  line->capacity = size - 1;
  used_ += bytes;
  if (status != nullptr) *status = RoomStatus::kOk;
  return line;
}

RoomStatus LineMemory::EnsureRoom(TextLine& line, int n) {
  if (n < line.capacity) return RoomStatus::kOk;
  if (n > kMaxLineChars) return RoomStatus::kTooLong;
  const int size = RoundLine(n);
  // At n equal to capacity the buffer may already do: 15 rounds to size 16, which a capacity of 15
  // has.
  if (size - 1 <= line.capacity) return RoomStatus::kOk;
  const std::size_t grow = static_cast<std::size_t>(size - 1 - line.capacity);
  if (!Fits(grow)) return RoomStatus::kNoMemory;
  std::unique_ptr<char[]> bigger(new (std::nothrow) char[static_cast<std::size_t>(size)]);
  if (!bigger) return RoomStatus::kNoMemory;
  std::memset(bigger.get(), ' ', static_cast<std::size_t>(size));
  // The extra byte is the unused position 0, which keeps columns at the same index.
  std::memcpy(bigger.get(), line.chars.get(), static_cast<std::size_t>(line.capacity) + 1);
  line.chars = std::move(bigger);
  line.capacity = size - 1;
  used_ += grow;
  return RoomStatus::kOk;
}

void LineMemory::Free(TextLine* line) {
  if (line == nullptr) return;
  // Capacity + 1 is the buffer size, so this matches the sum charged.
  const std::size_t bytes = static_cast<std::size_t>(line->capacity) + 1 + kRecordBytes;
  used_ -= std::min(used_, bytes);
  delete line;
}

void LineMemory::FreeChain(TextLine* first) {
  while (first != nullptr) {
    // The link must be read before Free destroys the line.
    TextLine* next = first->next;
    Free(first);
    first = next;
  }
}

}  // namespace tarn
