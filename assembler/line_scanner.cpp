#include "assembler/line_scanner.h"

#include <array>
#include <cstring>
#include <cstdint>

namespace tarn {
namespace {

constexpr char kOpenMark = '"';
constexpr char kCloseMark = '\'';

// What the normaliser does with each character: most are stored upper-cased.
enum CharClass : uint8_t { kOrdinary, kBlank, kComment, kQuote, kNul, kTab };

constexpr std::array<uint8_t, 256> BuildClasses() {
  std::array<uint8_t, 256> classes{};
  classes[' '] = kBlank;
  classes['\t'] = kTab;
  classes[';'] = kComment;
  classes['\''] = kQuote;
  classes['"'] = kQuote;
  classes[0] = kNul;
  return classes;
}
constexpr std::array<uint8_t, 256> kClasses = BuildClasses();

constexpr std::array<char, 256> BuildUpper() {
  std::array<char, 256> upper{};
  for (int c = 0; c < 256; ++c) upper[static_cast<std::size_t>(c)] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return upper;
}
constexpr std::array<char, 256> kUpper = BuildUpper();

// How the pattern builder takes each character of the operand field.
enum FieldClass : uint8_t { kOperandChar, kDelimiter, kBrace, kString };

constexpr std::array<uint8_t, 256> BuildFieldClasses() {
  std::array<uint8_t, 256> classes{};
  for (unsigned char c : {' ', ',', '#', '@', '<', '>'}) classes[c] = kDelimiter;
  classes['{'] = kBrace;
  classes[static_cast<unsigned char>(kOpenMark)] = kString;
  return classes;
}
constexpr std::array<uint8_t, 256> kFieldClasses = BuildFieldClasses();

bool Has(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// One pass over the raw line: the normalised text, and whether the line
// holds a NUL or a tab anywhere (also past a comment or the 150th
// normalised character). When a line is shorter than the normalised buffer
// the output cannot outgrow it: blank runs shrink and everything else is
// one to one, so the bounded checks are needed only for long lines.
template <bool kLong>
NormalisedLine Normalise(std::string_view raw, char* out) {
  NormalisedLine result;
  int n = 0;
  const std::size_t size = raw.size();
  std::size_t i = 0;
  auto room = [&n] { return !kLong || n < kNormalChars; };
  auto put = [&](char c) { out[n++] = c; };
  while (i < size && room()) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    switch (kClasses[c]) {
      case kOrdinary:  // the common case: a run of them in one tight loop
        put(kUpper[c]);
        while (++i < size && room() && kClasses[static_cast<unsigned char>(raw[i])] == kOrdinary)
          put(kUpper[static_cast<unsigned char>(raw[i])]);
        continue;
      case kTab:
        result.tab = true;
        [[fallthrough]];
      case kBlank:
        put(' ');
        for (++i; i < size && (raw[i] == ' ' || raw[i] == '\t'); ++i) result.tab |= raw[i] == '\t';
        continue;
      case kNul:
        result.nul = true;
        put('\0');
        ++i;
        continue;
      case kComment:
        break;
      case kQuote:
        put(kOpenMark);
        for (++i; i < size && raw[i] != '\'' && raw[i] != '"'; ++i) {
          result.nul |= raw[i] == '\0';
          result.tab |= raw[i] == '\t';
          if (room()) put(raw[i]);
        }
        if (i == size) {
          result.length = n;
          result.closed = false;
          return result;
        }
        if (room()) put(kCloseMark);
        ++i;
        continue;
    }
    break;  // a comment
  }
  // Every operand field ends with a delimiter.
  if (n > 0 && out[n - 1] != ' ' && n < kNormalChars) put(' ');
  result.length = n;
  const std::string_view rest = raw.substr(i);
  result.nul |= Has(rest, '\0');
  result.tab |= Has(rest, '\t');
  return result;
}

}  // namespace

NormalisedLine NormaliseScan(std::string_view raw, char* out) {
  if (!raw.empty() && raw.front() == '*') {  // comment line
    NormalisedLine comment;
    comment.nul = Has(raw, '\0');
    comment.tab = Has(raw, '\t');
    return comment;
  }
  return raw.size() < kNormalChars ? Normalise<false>(raw, out) : Normalise<true>(raw, out);
}

bool NormaliseLine(std::string_view raw, char* out, int& outLength) {
  const NormalisedLine line = NormaliseScan(raw, out);
  outLength = line.length;
  return line.closed;
}

void SplitNormalised(std::string_view text, SplitFields& fields) {
  if (text.empty()) return;
  std::size_t i = 0;
  if (text.front() >= 'A' && text.front() <= 'Z') {
    fields.hasLabel = true;
    while (i < text.size() && text[i] != ' ' && text[i] != ':') ++i;
    fields.label = text.substr(0, std::min<std::size_t>(i, kNameChars));
    fields.labelLength = static_cast<int>(fields.label.size());
  }
  // One separator (the blank, the ':' or a marker character), and a blank
  // after it.
  if (i < text.size()) ++i;
  if (i < text.size() && text[i] == ' ') ++i;
  std::size_t wordEnd = i;  // words are short: a plain loop beats a library search
  while (wordEnd < text.size() && text[wordEnd] != ' ') ++wordEnd;
  if (wordEnd > i) {
    fields.hasOperation = true;
    fields.word = text.substr(i, wordEnd - i);
    fields.operands = text.substr(std::min(wordEnd + 1, text.size()));
  }
}

namespace {

// The three steps one after the other, for the lines the one pass leaves.
void ScanBySteps(std::string_view raw, char* out, ScannedLine& scanned, FixedName& pattern,
                 ParameterList& parameters) {
  scanned = ScannedLine{};
  parameters.count = 0;
  scanned.normal = NormaliseScan(raw, out);
  SplitNormalised(std::string_view(out, static_cast<std::size_t>(scanned.normal.length)), scanned.fields);
  if (!scanned.fields.hasOperation) return;
  if (scanned.fields.word.size() > static_cast<std::size_t>(kNameChars)) {
    scanned.wordTooLong = true;
    return;
  }
  scanned.patternError = BuildPattern(scanned.fields.word, scanned.fields.operands, pattern, parameters);
}

// What the one pass does with each raw character: the normaliser's class
// and, for the operand field, the pattern builder's.
enum ScanClass : uint8_t { kPlain, kFieldDelimiter, kOpenBrace, kBlankChar, kCommentChar, kQuoteChar, kNulChar };

constexpr std::array<uint8_t, 256> BuildScanClasses() {
  std::array<uint8_t, 256> classes{};
  for (unsigned char c : {',', '#', '@', '<', '>'}) classes[c] = kFieldDelimiter;
  classes['{'] = kOpenBrace;
  classes[' '] = classes['\t'] = kBlankChar;
  classes[';'] = kCommentChar;
  classes['\''] = classes['"'] = kQuoteChar;
  classes[0] = kNulChar;
  return classes;
}
constexpr std::array<uint8_t, 256> kScanClasses = BuildScanClasses();

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The common shapes of a line shorter than the normalised buffer, in one
// pass: a label and an operation word of ordinary characters, then any
// operand field without a NUL, an unclosed string or a string inside
// braces. False for any other line, which then takes the three steps.
class OnePass {
 public:
  OnePass(std::string_view raw, char* out, ScannedLine& scanned, FixedName& pattern, ParameterList& parameters)
      : raw_(raw), out_(out), scanned_(scanned), fields_(scanned.fields), pattern_(pattern), parameters_(parameters) {}

  bool Run() {
    if (!Label() || !Separator() || !Word()) return false;
    if (!fields_.hasOperation) return End();
    // A word too long for any pattern fails the line: left to the steps.
    if (fields_.word.size() > static_cast<std::size_t>(kNameChars)) return false;
    // Blanks first, so the pattern needs no padding at the end.
    std::memset(pattern_.text, ' ', kNameChars);
    std::memcpy(pattern_.text, fields_.word.data(), fields_.word.size());
    patternLength_ = static_cast<int>(fields_.word.size());
    Put(' ');
    if (!wordEndedByBlank_) out_[n_++] = ' ';  // the closing blank ends the word, not the field
    operandsStart_ = n_;
    return Operands();
  }

 private:
  unsigned char At() const { return static_cast<unsigned char>(raw_[i_]); }
  bool More() const { return i_ < raw_.size(); }
  // The loops work on local copies: every character stored could alias
  // the members.
  // A run of ordinary characters, upper-cased; stops at ':' when asked.
  void Ordinary(bool stopAtColon) {
    const char* raw = raw_.data();
    const std::size_t size = raw_.size();
    std::size_t i = i_;
    int n = n_;
    for (; i < size; ++i) {
      const unsigned char c = static_cast<unsigned char>(raw[i]);
      if (kClasses[c] != kOrdinary || (stopAtColon && c == ':')) break;
      out_[n++] = kUpper[c];
    }
    i_ = i;
    n_ = n;
  }
  void Blanks() {
    const char* raw = raw_.data();
    const std::size_t size = raw_.size();
    std::size_t i = i_;
    bool tab = false;
    for (; i < size && (raw[i] == ' ' || raw[i] == '\t'); ++i) tab |= raw[i] == '\t';
    out_[n_++] = ' ';
    i_ = i;
    scanned_.normal.tab |= tab;
  }
  bool AtBlank() const { return More() && (raw_[i_] == ' ' || raw_[i_] == '\t'); }
  // The end of the text or a comment.
  bool AtEnd() const { return !More() || raw_[i_] == ';'; }

  bool Label() {
    if (!IsLetter(raw_[0])) return true;
    fields_.hasLabel = true;
    Ordinary(true);
    fields_.label = std::string_view(out_, static_cast<std::size_t>(n_ < kNameChars ? n_ : kNameChars));
    fields_.labelLength = static_cast<int>(fields_.label.size());
    return true;
  }

  // The character after the label, or the first one: a blank run, ':', a
  // marker or any other ordinary character; then at most one blank run.
  bool Separator() {
    if (AtEnd()) return fields_.hasLabel;  // a label alone
    if (AtBlank()) {
      Blanks();
      return true;
    }
    if (kClasses[At()] != kOrdinary) return false;
    out_[n_++] = kUpper[At()];
    ++i_;
    if (AtBlank()) Blanks();
    return true;
  }

  bool Word() {
    const int start = n_;
    Ordinary(false);
    if (n_ == start) return AtEnd();  // no word
    if (!AtBlank() && !AtEnd()) return false;  // a quote or NUL in the word
    fields_.hasOperation = true;
    fields_.word = std::string_view(out_ + start, static_cast<std::size_t>(n_ - start));
    wordEndedByBlank_ = AtBlank();
    if (wordEndedByBlank_) Blanks();
    return true;
  }

  // No operand field: the closing blank and the comment's flags.
  bool End() {
    if (n_ > 0 && out_[n_ - 1] != ' ') out_[n_++] = ' ';
    Flags();
    return true;
  }
  void Flags() {
    scanned_.normal.length = n_;
    const std::string_view rest = raw_.substr(i_);
    scanned_.normal.nul = Has(rest, '\0');
    scanned_.normal.tab |= Has(rest, '\t');
  }
  void Put(char c) {
    if (patternLength_ < kNameChars) pattern_.text[patternLength_++] = c;
  }
  ParameterText& Slot() { return parameters_.slots[parameters_.count]; }
  void Counted() {
    ++parameters_.count;
    Put('^');
  }
  // An operand text that is the index register X is not counted.
  void EndOperand() {
    if (length_ == 0) return;
    ParameterText& current = Slot();
    if (length_ == 1 && current.text[0] == 'X') {
      Put('X');
    } else {
      if (length_ > kNameChars) {
        length_ = kNameChars;
        if (scanned_.patternError == PatternError::kNone) scanned_.patternError = PatternError::kOperandTooLong;
      }
      current.length = length_;
      Counted();
    }
    length_ = 0;
  }

  bool Operands() {
    while (More() && parameters_.count < kMaxParameters) {
      const unsigned char c = At();
      switch (kScanClasses[c]) {
        case kPlain:  // a run of them in one tight loop
          PlainRun();
          continue;
        case kFieldDelimiter:
          EndOperand();
          out_[n_++] = static_cast<char>(c);
          Put(static_cast<char>(c));
          ++i_;
          continue;
        case kBlankChar:
          EndOperand();
          Blanks();
          Put(' ');
          continue;
        case kOpenBrace:
          EndOperand();
          if (parameters_.count == kMaxParameters) break;
          if (!Braced()) return false;
          continue;
        case kQuoteChar:
          EndOperand();
          if (parameters_.count == kMaxParameters) break;
          if (!String()) return false;
          continue;
        case kCommentChar: return EndField();
        default: return false;  // a NUL
      }
      break;
    }
    // Forty operands: the rest of the field is not looked at; left to the steps.
    if (parameters_.count == kMaxParameters) return false;
    return EndField();
  }

  // Operand text: no line is long enough to fill a slot.
  void PlainRun() {
    const char* raw = raw_.data();
    const std::size_t size = raw_.size();
    std::size_t i = i_;
    int n = n_;
    int length = length_;
    char* text = Slot().text;
    do {
      const char u = kUpper[static_cast<unsigned char>(raw[i])];
      out_[n++] = u;
      text[length++] = u;
    } while (++i < size && kScanClasses[static_cast<unsigned char>(raw[i])] == kPlain);
    i_ = i;
    n_ = n;
    length_ = length;
  }

  // Everything up to '}' but blanks, the brace itself included.
  bool Braced() {
    const char* raw = raw_.data();
    const std::size_t size = raw_.size();
    std::size_t i = i_;
    int n = n_;
    char* text = Slot().text;
    int length = 0;
    bool tab = false;
    for (; i < size; ++i) {
      const unsigned char c = static_cast<unsigned char>(raw[i]);
      const uint8_t kind = kScanClasses[c];
      if (kind == kBlankChar) {  // a run of blanks is one, and left out
        for (++i; i < size && (raw[i] == ' ' || raw[i] == '\t'); ++i) tab |= raw[i] == '\t';
        tab |= c == '\t';
        out_[n++] = ' ';
        --i;
        continue;
      }
      // A string, a comment or a NUL inside braces: left to the steps,
      // as is a brace not closed.
      if (kind >= kCommentChar) return false;
      const char u = kUpper[c];
      out_[n++] = u;
      text[length++] = u;
      if (u == '}') {
        i_ = i + 1;
        n_ = n;
        scanned_.normal.tab |= tab;
        Slot().length = length;
        Counted();
        return true;
      }
    }
    return false;
  }

  // A closed string, marks included.
  bool String() {
    const char* raw = raw_.data();
    const std::size_t size = raw_.size();
    std::size_t i = i_ + 1;
    const int start = n_;
    int n = n_;
    bool tab = false;
    out_[n++] = kOpenMark;
    for (; i < size && raw[i] != '\'' && raw[i] != '"'; ++i) {
      if (raw[i] == '\0') return false;
      tab |= raw[i] == '\t';
      out_[n++] = raw[i];
    }
    if (i == size) return false;  // not closed: the steps report it
    out_[n++] = kCloseMark;
    i_ = i + 1;
    n_ = n;
    scanned_.normal.tab |= tab;
    Slot().Assign(std::string_view(out_ + start, static_cast<std::size_t>(n - start)));
    Counted();
    return true;
  }

  // The field's closing blank, taken by the pattern as a delimiter.
  bool EndField() {
    if (n_ > 0 && out_[n_ - 1] != ' ') {
      out_[n_++] = ' ';
      EndOperand();
      Put(' ');
    }
    if (parameters_.count < kMaxParameters) EndOperand();
    fields_.operands = std::string_view(out_ + operandsStart_, static_cast<std::size_t>(n_ - operandsStart_));
    Flags();
    return true;
  }
  std::string_view raw_;
  char* out_;
  ScannedLine& scanned_;
  SplitFields& fields_;
  FixedName& pattern_;
  ParameterList& parameters_;
  std::size_t i_ = 0;
  int n_ = 0;
  int patternLength_ = 0;
  int operandsStart_ = 0;
  int length_ = 0;  // of the operand text being collected
  bool wordEndedByBlank_ = false;
};

}  // namespace

void ScanLine(std::string_view raw, char* out, ScannedLine& scanned, FixedName& pattern,
              ParameterList& parameters) {
  scanned = ScannedLine{};
  parameters.count = 0;
  if (!raw.empty() && raw.front() != '*' && raw.size() < static_cast<std::size_t>(kNormalChars) &&
      OnePass(raw, out, scanned, pattern, parameters).Run())
    return;
  ScanBySteps(raw, out, scanned, pattern, parameters);
}

}  // namespace tarn
