#pragma once
// A source file's bytes and the editor's lines, both ways. Reading: the text
// ends at the first Ctrl-Z; a line of 200 or more characters continues on the
// next line after its 199th; tabs become blanks within 200 columns. Writing:
// characters up to the last non-blank, blanks optionally compressed to tabs.
//
// Line ends: a file whose first line end is CR LF is a DOS file, where only
// CR LF ends a line (a lone CR or LF is a character of the line) and a save
// writes CR LF between lines and a Ctrl-Z after the last. A file whose first
// line end is a lone LF is a Linux file: every LF ends a line, and a save
// writes LF line ends, the final one only when the file had it, and no
// Ctrl-Z, so an unchanged Linux source is written back byte for byte.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarn {

inline constexpr int kLoadedLineCut = 199;  // a longer line continues below
inline constexpr int kLoadedLineWidth = 200;
inline constexpr char kCtrlZ = '\x1A';

struct LineEndStyle {
  bool dosLineEnds = true;     // CR LF and Ctrl-Z; false: LF alone
  bool finalLineEnd = false;   // Linux files: the last line had its LF
  constexpr bool operator==(const LineEndStyle&) const = default;
};

// Takes a file's bytes piece by piece and hands over each line, tabs
// expanded. The sink answers false to stop the reading (memory ran out).
class FileDecoder {
 public:
  using LineSink = std::function<bool(std::string_view chars)>;

  FileDecoder(int tabSize, LineSink sink);

  // False once the sink has refused a line; later pieces are ignored.
  bool Feed(std::string_view piece);
  // The unfinished last line; false when the sink refused it.
  bool Finish();

  // What the bytes seen so far say about the file's line ends.
  LineEndStyle Style() const;
  // The last byte before the end of the text was a line end (LF or CR LF).
  bool EndedWithLineEnd() const { return sawLineEnd_ && !unfinishedLast_ && pending_.empty(); }
  bool Stopped() const { return stopped_; }

 private:
  enum class Kind : uint8_t { kUndecided, kDos, kLinux };

  bool TakeSegment(std::string_view segment, bool endsAtLf);
  bool EmitLongPrefix();
  bool EmitRaw(std::string_view raw);
  bool EmitPiece(std::string_view piece);

  int tabSize_;
  LineSink sink_;
  std::string pending_;   // raw characters of the unfinished line
  std::string expanded_;  // the line handed to the sink
  Kind kind_ = Kind::kUndecided;
  bool sawCtrlZ_ = false;
  bool sawLineEnd_ = false;
  bool stopped_ = false;
  bool unfinishedLast_ = false;  // the last line had no line end
};

// Appends a line's characters 1..length (trailing blanks never written),
// with blanks before tab stops compressed to tabs when asked.
void AppendLineChars(std::string& out, std::string_view chars, bool compress, int tabSize);

// The length of a line as the editor counts it: its last non-blank.
int TrimmedLength(std::string_view chars);

// What a save writes between and after the lines.
struct SaveLayout {
  LineEndStyle style;
  bool device = false;  // a device gets no Ctrl-Z
  bool compressBlanks = false;
  int tabSize = 8;
};

std::string_view LineEndText(const LineEndStyle& style);
// What follows the last line: Ctrl-Z (DOS file, not a device) or the final LF.
std::string_view FileEndText(const SaveLayout& layout);

}  // namespace tarn
