// The line the programmer is writing, as a text window would show it:
// characters overwrite at the cursor, a backspace moves the cursor back,
// a line end hands the finished line on. The headless mode prints each
// finished line; the screen shows the line as it grows.
#pragma once

#include <string>
#include <string_view>

namespace zev {

class LineComposer {
 public:
  // Writes `text`; for every line end, `ended` gets the finished line.
  template <typename LineEnded>
  void Write(std::string_view text, LineEnded&& ended) {
    for (char c : text) {
      if (c == '\n') {
        ended(std::string_view(line_));
        line_.clear();
        cursor_ = 0;
      } else {
        Put(c);
      }
    }
  }
  // Cursor to column 1, the line cleared.
  void Clear() {
    line_.clear();
    cursor_ = 0;
  }

  const std::string& Text() const { return line_; }
  std::size_t Cursor() const { return cursor_; }
  bool Empty() const { return line_.empty(); }

 private:
  void Put(char c) {
    if (c == '\b') {
      if (cursor_ > 0) --cursor_;
    } else if (c == '\r') {
      cursor_ = 0;
    } else if (cursor_ < line_.size()) {
      line_[cursor_++] = c;
    } else {
      line_.push_back(c);
      ++cursor_;
    }
  }

  std::string line_;
  std::size_t cursor_ = 0;
};

}  // namespace zev
