#pragma once
// The main source reaches the assembler only through these line operations,
// shaped like the editor's own, so the workbench can hand its window text
// over without copying it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {

class LineSource {
 public:
  using LineRef = const void*;  // nullptr is the end of the text
  virtual ~LineSource() = default;
  virtual LineRef FirstLineOf() = 0;
  virtual LineRef NextLine(LineRef line) = 0;
  virtual int LineLength(LineRef line) = 0;          // characters in the line
  virtual const char* LineChars(LineRef line) = 0;   // LineLength characters
};

// Lines held in memory, for batch runs and tests.
class MemoryLineSource final : public LineSource {
 public:
  MemoryLineSource() = default;
  // Splits DOS or Unix text into lines: CR LF or LF line ends, a Ctrl-Z
  // after the last line ends the text.
  explicit MemoryLineSource(std::string_view text);
  // Reads a file; false (and a reason) when it cannot be read.
  bool LoadFile(const std::string& path, std::string* reason);
  void SetText(std::string_view text);
  // The same, keeping the text itself rather than a copy of it.
  void TakeText(std::string&& text);

  LineRef FirstLineOf() override;
  LineRef NextLine(LineRef line) override;
  int LineLength(LineRef line) override;
  const char* LineChars(LineRef line) override;
  std::size_t LineCount() const { return lines_.size(); }

 private:
  struct Span {
    std::size_t start;
    std::size_t length;
  };
  void IndexLines();

  std::string text_;
  std::vector<Span> lines_;
};

}  // namespace tarn
