// One line of editor text and the memory it lives in. A text is a doubly
// linked chain of lines; the line's buffer holds positions 1..capacity
// (position 0 is unused), blanks beyond the text, so the length of a line
// is the position of its last non-blank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tarn {

// The cursor never passes column 200 and no request for room above 200
// characters is granted; a buffer grown for 200 rounds up to 207.
inline constexpr int kMaxLineChars = 200;
inline constexpr int kMaxCapacity = 207;

// Line flags.
inline constexpr uint16_t kLineHasMarker = 0x8000;  // a text marker points here
inline constexpr uint16_t kLineInBlock = 0x4000;    // (partly) inside the shown block

struct TextLine {
  TextLine* next = nullptr;  // nullptr on the last line
  TextLine* prev = nullptr;  // nullptr on the first line
  std::unique_ptr<char[]> chars;  // capacity + 1 bytes, indexed 1..capacity
  uint16_t flags = 0;
  int capacity = 0;

  char& At(int col) { return chars[static_cast<std::size_t>(col)]; }
  char At(int col) const { return chars[static_cast<std::size_t>(col)]; }
};

inline TextLine* NextLine(const TextLine* line) { return line->next; }
inline TextLine* PrevLine(const TextLine* line) { return line->prev; }
inline bool IsNil(const TextLine* line) { return line == nullptr; }
// Position of the last non-blank, 0 for a blank line.
int LineLength(const TextLine* line);
// The characters from position 1 on (capacity of them).
inline const char* LineChars(const TextLine* line) { return line->chars.get() + 1; }
inline char* LineChars(TextLine* line) { return line->chars.get() + 1; }
// The first line of the text that holds line.
TextLine* FirstLineFrom(TextLine* line);
// Whether the line holds nothing but blanks.
inline bool IsBlankLine(const TextLine* line) { return LineLength(line) == 0; }

enum class RoomStatus { kOk, kTooLong, kNoMemory };

// Allocates lines under a ceiling so that an exhausted heap is reported
// ("Insufficient memory") instead of ending the program; the headroom below
// the ceiling stays free for everything else.
class LineMemory {
 public:
  static constexpr std::size_t kRecordBytes = 16;
  static constexpr std::size_t kHeadroom = 64 * 1024;
  static constexpr std::size_t kDefaultLimit = std::size_t{512} * 1024 * 1024;

  explicit LineMemory(std::size_t limit = kDefaultLimit) : limit_(limit) {}
  LineMemory(const LineMemory&) = delete;
  LineMemory& operator=(const LineMemory&) = delete;

  // Buffer size for n characters: n + 1 while a file is read in, else the
  // next multiple of 8 above n. The capacity is that size minus 1.
  int RoundLine(int n) const;
  // A blank line with room for n characters and flags 0; nullptr and the
  // reason when n > 200 or memory is short.
  TextLine* NewLine(int n, RoomStatus* status = nullptr);
  // Makes the line able to hold n characters, keeping its text; may give it
  // a bigger buffer (buffers only grow).
  RoomStatus EnsureRoom(TextLine& line, int n);
  // Frees one line (not linked anywhere any more).
  void Free(TextLine* line);
  // Frees a whole chain from first along next links.
  void FreeChain(TextLine* first);

  std::size_t Used() const { return used_; }
  // Bytes still free below the ceiling (the headroom not counted).
  std::size_t Available() const;
  void SetLimit(std::size_t limit) { limit_ = limit; }

  // Set while a file is being read in: buffers are sized exactly.
  bool readingFile = false;

 private:
  bool Fits(std::size_t bytes) const;

  std::size_t limit_;
  std::size_t used_ = 0;
};

}  // namespace tarn
