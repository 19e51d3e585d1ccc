#include "sourcedebug/source_buffer.h"

#include <algorithm>
#include <cstring>

namespace zev {
namespace {

constexpr char kCr = 13;
constexpr char kLf = 10;
constexpr char kEndOfFile = 26;  // Ctrl-Z after the last line of a DOS text

bool IsLineEnd(char c) { return c == kCr || c == kLf; }

}  // namespace

bool SourceBuffer::Open(const std::filesystem::path& file) {
  Close();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  file_.open(file, std::ios::binary);
  if (!file_.is_open()) return false;
  total_ = CountLines();
  LoadFrom(0);
  return true;
}

void SourceBuffer::Close() {
  if (file_.is_open()) file_.close();
  file_.clear();
  valid_ = 0;
  offset_ = 0;
  endRead_ = false;
  topPos_ = 0;
  topLine_ = 1;
  total_ = 0;
}

std::int64_t SourceBuffer::ReadAt(std::int64_t fileOffset, char* into, std::int64_t count) {
  file_.clear();
  file_.seekg(fileOffset);
  file_.read(into, count);
  const std::int64_t got = file_.gcount();
  file_.clear();
  return got;
}

void SourceBuffer::LoadFrom(std::int64_t fileOffset) {
  valid_ = ReadAt(fileOffset, data_.data(), kSize);
  offset_ = fileOffset;
  endRead_ = valid_ < kSize;
}

// Every line end counts, and so does a last line without one, unless it is
// only the end-of-file mark.
int SourceBuffer::CountLines() {
  int lines = 0;
  char previous = kLf;
  bool lineOpen = false;      // bytes after the last line end
  bool openIsEndMark = false;
  for (std::int64_t at = 0;; at += kSize) {
    const std::int64_t got = ReadAt(at, data_.data(), kSize);
    for (std::int64_t i = 0; i < got; ++i) {
      const char c = data_[static_cast<std::size_t>(i)];
      if (c == kCr || (c == kLf && previous != kCr)) {
        ++lines;
        lineOpen = false;
      } else if (c != kLf && !lineOpen) {
        lineOpen = true;
        openIsEndMark = c == kEndOfFile;
      }
      previous = c;
    }
    if (got < kSize) break;
  }
  if (lineOpen && !openIsEndMark) ++lines;
  return lines;
}

void SourceBuffer::SlideForward(std::int64_t& pos) {
  if (endRead_ || valid_ - pos >= kMargin || valid_ < kSize) return;
  // The top line must stay inside the stretch (it only leaves it for lines
  // longer than half the buffer, which are then cut).
  if (&pos != &topPos_ && topPos_ < kHalf) return;
  std::memmove(data_.data(), data_.data() + kHalf, static_cast<std::size_t>(valid_ - kHalf));
  valid_ -= kHalf;
  offset_ += kHalf;
  const std::int64_t got = ReadAt(offset_ + valid_, data_.data() + valid_, kHalf);
  valid_ += got;
  endRead_ = got < kHalf;
  pos -= kHalf;
  if (&pos != &topPos_) topPos_ -= kHalf;
}

void SourceBuffer::SlideBackward(std::int64_t& pos) {
  if (pos >= kMargin || offset_ == 0) return;
  const std::int64_t shift = offset_ > kHalf ? kHalf : offset_;
  LoadFrom(offset_ - shift);
  pos += shift;
  if (&pos != &topPos_) topPos_ += shift;
}

std::optional<std::int64_t> SourceBuffer::NextLineStart(std::int64_t& pos) {
  for (;;) {
    SlideForward(pos);
    if (pos >= valid_) return std::nullopt;  // no line end before the end of the data
    const char c = data_[static_cast<std::size_t>(pos)];
    ++pos;
    if (c == kLf) return pos;
    if (c == kCr) {
      SlideForward(pos);
      if (pos < valid_ && data_[static_cast<std::size_t>(pos)] == kLf) ++pos;
      return pos;
    }
  }
}

bool SourceBuffer::TopDown() {
  if (!IsOpen()) return false;
  // A slide on the way moves the top's position with the data.
  std::int64_t pos = topPos_;
  const auto next = NextLineStart(pos);
  if (!next) return false;
  topPos_ = *next;
  ++topLine_;
  return true;
}

bool SourceBuffer::TopUp() {
  if (!IsOpen() || topLine_ <= 1) return false;
  SlideBackward(topPos_);
  std::int64_t pos = topPos_;
  // Back over the previous line's end (CR LF, CR or LF), then to the byte
  // after the line end before it.
  if (pos > 0 && data_[static_cast<std::size_t>(pos - 1)] == kLf) --pos;
  if (pos > 0 && data_[static_cast<std::size_t>(pos - 1)] == kCr) --pos;
  while (pos > 0 && !IsLineEnd(data_[static_cast<std::size_t>(pos - 1)])) --pos;
  topPos_ = pos;
  --topLine_;
  return true;
}

int SourceBuffer::TopTo(int n) {
  if (!IsOpen()) return topLine_;
  n = std::max(n, 1);
  if (n < kRestartBelow && offset_ != 0) {
    LoadFrom(0);
    topPos_ = 0;
    topLine_ = 1;
  }
  while (topLine_ < n && TopDown()) {
  }
  while (topLine_ > n && TopUp()) {
  }
  return topLine_;
}

std::vector<std::optional<std::string>> SourceBuffer::LinesFromTop(int count) {
  std::vector<std::optional<std::string>> lines;
  if (IsOpen()) SlideForward(topPos_);
  std::int64_t pos = topPos_;
  for (int i = 0; i < count; ++i) {
    if (!IsOpen() || topLine_ + i > total_) {
      lines.emplace_back(std::nullopt);
      continue;
    }
    std::string text;
    for (;;) {
      SlideForward(pos);
      if (pos >= valid_ || IsLineEnd(data_[static_cast<std::size_t>(pos)])) break;
      text += data_[static_cast<std::size_t>(pos)];
      ++pos;
    }
    lines.emplace_back(std::move(text));
    pos = NextLineStart(pos).value_or(valid_);
  }
  return lines;
}

}  // namespace zev
