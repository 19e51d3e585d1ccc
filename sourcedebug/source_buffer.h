#pragma once
// A source file seen through a fixed 50,000-byte stretch of it, so that a
// file of any size scrolls line by line with memory use that never grows.
// The stretch slides by half its size when the view comes within 1,000
// bytes of either edge; the top line keeps its number through every slide.
//
// Line ends: CR LF as the workbench writes them, a lone CR, or a lone LF as
// editors on Linux write them.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zev {

class SourceBuffer {
 public:
  static constexpr std::int64_t kSize = 50000;
  static constexpr std::int64_t kHalf = 25000;
  static constexpr std::int64_t kMargin = 1000;
  // Jumps to a line below this number read the file from its start again
  // rather than walking back through it.
  static constexpr int kRestartBelow = 250;

  // Reads the first stretch and counts the lines of the whole file. False
  // (and nothing open) when the file cannot be read.
  bool Open(const std::filesystem::path& file);
  void Close();
  bool IsOpen() const { return file_.is_open(); }

  int TotalLines() const { return total_; }
  int TopLine() const { return topLine_; }

  // The top one line down or up; false when there is no such line (the top
  // is the last line of the file, or line 1).
  bool TopDown();
  bool TopUp();
  // The top to line n, or as near as the file allows; the line reached.
  int TopTo(int n);

  // The texts of `count` lines from the top, each up to its line end; a
  // line past the end of the file is nullopt.
  std::vector<std::optional<std::string>> LinesFromTop(int count);

  // For tests and benchmarks: where the stretch lies in the file.
  std::int64_t StretchOffset() const { return offset_; }
  bool StretchAtFileStart() const { return offset_ == 0; }

 private:
  std::int64_t ReadAt(std::int64_t fileOffset, char* into, std::int64_t count);
  void LoadFrom(std::int64_t fileOffset);
  // The sliding rules for a position of interest; `pos` and the top's
  // position move with the data.
  void SlideForward(std::int64_t& pos);
  void SlideBackward(std::int64_t& pos);
  // Start of the line after the one starting at pos, or nullopt when that
  // line has no line end before the end of the file.
  std::optional<std::int64_t> NextLineStart(std::int64_t& pos);
  bool AtDataEnd(std::int64_t pos) const { return pos >= valid_ && endRead_; }
  int CountLines();

  std::ifstream file_;
  std::vector<char> data_ = std::vector<char>(kSize + 1);
  std::int64_t valid_ = 0;     // bytes of data_ holding file bytes
  std::int64_t offset_ = 0;    // file offset of data_[0]
  bool endRead_ = false;       // the file's last byte is in data_
  std::int64_t topPos_ = 0;    // buffer position of the top line's first byte
  int topLine_ = 1;
  int total_ = 0;
};

}  // namespace zev
