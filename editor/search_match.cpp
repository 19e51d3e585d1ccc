/*
 * Compares a pattern with the searched text of one line. Callers build that text with
 * BuildSearchedText and pass it to FindForward or FindBackward, which try candidate offsets and
 * apply the whole-word test to those that match. Columns are 1-based with 0 for no match, while
 * the offsets inside are 0-based.
 */
#include "editor/search_match.h"

namespace tarn {

namespace {

constexpr std::array<bool, 256> DelimiterSet() {
  std::array<bool, 256> set{};
  // The cast keeps the index from going negative where char is signed.
  for (char c : kSearchDelimiters) set[static_cast<uint8_t>(c)] = true;
  return set;
}
constexpr std::array<bool, 256> kDelimiterSet = DelimiterSet();

constexpr char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool IsSearchDelimiter(uint8_t c) { return kDelimiterSet[c]; }

SearchOptions ParseSearchOptions(std::string_view text) {
  SearchOptions options;
  for (char c : text) {
    switch (Upper(c)) {
      case 'B': options.backward = true; break;
      case 'G': options.global = true; break;
      case 'L': options.local = true; break;
      case 'N': options.noConfirm = true; break;
      case 'U': options.ignoreCase = true; break;
      case 'W': options.wholeWords = true; break;
      default: break;
    }
  }
  return options;
}

void BuildSearchedText(std::string& out, std::string_view chars, int length, bool lastLine) {
  out.assign(chars.substr(0, static_cast<std::size_t>(length)));
  // Both endings are two characters long, so a line's searched text is always its length plus 2.
  out.append(lastLine ? "  " : "\r\n");
}

LineMatcher::LineMatcher(std::string_view pattern, const SearchOptions& options)
    : pattern_(pattern), ignoreCase_(options.ignoreCase), wholeWords_(options.wholeWords) {
  // Folding the pattern once here lets MatchesAt fold just the text side; only a to z change.
  if (ignoreCase_)
    for (char& c : pattern_) c = Upper(c);
}

bool LineMatcher::MatchesAt(std::string_view searched, std::size_t at) const {
  // Callers must keep at + pattern size within the text: the loop below does not check it.
  if (!ignoreCase_) return searched.compare(at, pattern_.size(), pattern_) == 0;
  for (std::size_t i = 0; i < pattern_.size(); ++i)
    if (Upper(searched[at + i]) != pattern_[i]) return false;
  return true;
}

// Starts in column 1 or after a delimiter, ends at the end of the searched
// text or before a delimiter.
bool LineMatcher::WholeWordAt(std::string_view searched, std::size_t at) const {
  if (at > 0 && !IsSearchDelimiter(static_cast<uint8_t>(searched[at - 1]))) return false;
  const std::size_t end = at + pattern_.size();
  // The line-end characters are delimiters too, so a word in a line's last column counts as whole.
  return end >= searched.size() || IsSearchDelimiter(static_cast<uint8_t>(searched[end]));
}

int LineMatcher::FindForward(std::string_view searched, int fromCol) const {
  if (pattern_.empty() || pattern_.size() > searched.size()) return 0;
  if (fromCol < 1) fromCol = 1;
  const std::size_t last = searched.size() - pattern_.size();
  for (std::size_t at = static_cast<std::size_t>(fromCol - 1); at <= last; ++at) {
    if (ignoreCase_) {
      if (!MatchesAt(searched, at)) continue;
    } else {
      // Jumps straight to the next exact occurrence; if that is no whole word, the loop goes on
      // one offset behind it.
      at = searched.find(pattern_, at);
      if (at == std::string_view::npos) return 0;
    }
    if (!wholeWords_ || WholeWordAt(searched, at)) return static_cast<int>(at) + 1;
  }
  return 0;
}

int LineMatcher::FindBackward(std::string_view searched, int toCol) const {
  // This also turns away zero and negative limits before the cast to an unsigned type.
  if (pattern_.empty() || toCol < static_cast<int>(pattern_.size())) return 0;
  std::size_t end = static_cast<std::size_t>(toCol);  // one past the last column allowed
  if (end > searched.size()) end = searched.size();
  if (end < pattern_.size()) return 0;
  // With end 5 and a pattern of 3 the first offset tried is 2, covering columns 3 to 5. Testing
  // before the decrement lets offset 0 be tried and ends the loop without a wrapped index in its
  // body.
  for (std::size_t at = end - pattern_.size() + 1; at-- > 0;) {
    if (MatchesAt(searched, at) && (!wholeWords_ || WholeWordAt(searched, at)))
      return static_cast<int>(at) + 1;
  }
  return 0;
}

}  // namespace tarn
