#pragma once
// Finding a search text in one line, as find and replace compare: the line's
// searched text is its characters up to its length followed by CR LF (two
// blanks on the last line), so a pattern may match across the line end.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

// Blank, TAB, CR, LF and the punctuation that ends a whole word.
inline constexpr std::string_view kSearchDelimiters =
    " \t\r\n',./?;:\"<>[]{}-=\\+|()*%@&^$#!~";
bool IsSearchDelimiter(uint8_t c);

struct SearchOptions {
  bool backward = false;    // B
  bool global = false;      // G: the whole text
  bool local = false;       // L: within the block
  bool noConfirm = false;   // N: replace without asking
  bool ignoreCase = false;  // U
  bool wholeWords = false;  // W
  constexpr bool operator==(const SearchOptions&) const = default;
};

// Letters in either case; other characters are ignored.
SearchOptions ParseSearchOptions(std::string_view text);

// The searched text of a line: chars 1..length, then CR LF or two blanks.
void BuildSearchedText(std::string& out, std::string_view chars, int length, bool lastLine);

class LineMatcher {
 public:
  LineMatcher(std::string_view pattern, const SearchOptions& options);

  // Column (1-based) of the first occurrence starting at or after fromCol,
  // or 0.
  int FindForward(std::string_view searched, int fromCol) const;
  // Column of the last occurrence ending at or before toCol, or 0.
  int FindBackward(std::string_view searched, int toCol) const;

  int Length() const { return static_cast<int>(pattern_.size()); }

 private:
  bool MatchesAt(std::string_view searched, std::size_t at) const;
  bool WholeWordAt(std::string_view searched, std::size_t at) const;

  std::string pattern_;
  bool ignoreCase_;
  bool wholeWords_;
};

}  // namespace tarn
