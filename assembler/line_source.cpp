/*
 * Keeps a whole source text in one string with an index of line offsets and lengths, so lines are
 * handed out as views without copying. Each new text rebuilds the index, which invalidates earlier
 * line references, so a walk must restart at FirstLineOf.
 */
#include "assembler/line_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarn {

MemoryLineSource::MemoryLineSource(std::string_view text) { SetText(text); }

// A Ctrl-Z ends a DOS text file; whatever follows it is not source.
void MemoryLineSource::SetText(std::string_view text) {
  text_.assign(text.substr(0, text.find('\x1A')));
  IndexLines();
}

void MemoryLineSource::TakeText(std::string&& text) {
  text_ = std::move(text);
  if (const std::size_t end = text_.find('\x1A'); end != std::string::npos) text_.resize(end);
  IndexLines();
}

void MemoryLineSource::IndexLines() {
  lines_.clear();
  std::size_t start = 0;
  // A final line end adds no empty line after it, but blank lines inside count: "A\r\n\nB" gives
  // {0,1}, {3,0}, {4,1}.
  while (start < text_.size()) {
    std::size_t lf = text_.find('\n', start);
    std::size_t stop = lf == std::string::npos ? text_.size() : lf;
    std::size_t length = stop - start;
    if (length > 0 && text_[start + length - 1] == '\r') --length;
    lines_.push_back({start, length});
    start = stop + 1;
  }
}

bool MemoryLineSource::LoadFile(const std::string& path, std::string* reason) {
  // Binary mode keeps CR and Ctrl-Z bytes intact for TakeText to handle.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    if (reason != nullptr) *reason = std::strerror(errno);
    return false;
  }
  std::string text;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  bool failed = std::ferror(file) != 0;
  // Saved here because fclose may change errno.
  int error = errno;
  std::fclose(file);
  // A failed read leaves the previous text and index untouched.
  if (failed) {
    if (reason != nullptr) *reason = std::strerror(error);
    return false;
  }
  TakeText(std::move(text));
  return true;
}

// A line reference is a pointer to its Span; nullptr ends the text.
LineSource::LineRef MemoryLineSource::FirstLineOf() {
  return lines_.empty() ? nullptr : &lines_.front();
}

LineSource::LineRef MemoryLineSource::NextLine(LineRef line) {
  const Span* span = static_cast<const Span*>(line);
  // The spans are contiguous, so the next reference is the next element.
  if (span == nullptr || span + 1 == lines_.data() + lines_.size()) return nullptr;
  return span + 1;
}

int MemoryLineSource::LineLength(LineRef line) {
  // Unlike NextLine, this needs a non-null reference.
  return static_cast<int>(static_cast<const Span*>(line)->length);
}

const char* MemoryLineSource::LineChars(LineRef line) {
  return text_.data() + static_cast<const Span*>(line)->start;
}

}  // namespace tarn
