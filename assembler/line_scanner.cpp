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
    // Blanks after the word, so the pattern needs no padding at the end.
    pattern_ = FixedName::From(fields_.word);
    patternLength_ = static_cast<int>(fields_.word.size());
    if (patternLength_ < kNameChars) pattern_.text[patternLength_++] = ' ';
    if (!wordEndedByBlank_) out_[n_++] = ' ';  // the closing blank ends the word, not the field
    operandsStart_ = n_;
    return Operands();
  }

 private:
  unsigned char At() const { return static_cast<unsigned char>(raw_[i_]); }
  bool More() const { return i_ < raw_.size(); }
  // A run of ordinary characters, upper-cased; stops at ':' when asked.
  // The loops work on local copies: every character stored could alias
  // the members.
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
  // The operand field to the end of the line. Its state lives in locals
  // while it runs: every character stored could alias the members.
  bool Operands() {
    const char* const raw = raw_.data();
    const std::size_t size = raw_.size();
    char* const out = out_;
    char* const pattern = pattern_.text;
    ParameterText* const slots = parameters_.slots;
    std::size_t i = i_;
    int n = n_;
    int count = 0;
    int patternLength = patternLength_;
    int length = 0;  // of the operand text being collected
    bool tab = false;
    PatternError error = PatternError::kNone;

    auto put = [&](char c) {
      if (patternLength < kNameChars) pattern[patternLength++] = c;
    };
    auto counted = [&] {
      ++count;
      put('^');
    };
    // An operand text that is the index register X is not counted.
    auto endOperand = [&] {
      if (length == 0) return;
      ParameterText& current = slots[count];
      if (length == 1 && current.text[0] == 'X') {
        put('X');
      } else {
        if (length > kNameChars) {
          length = kNameChars;
          if (error == PatternError::kNone) error = PatternError::kOperandTooLong;
        }
        current.length = length;
        counted();
      }
      length = 0;
    };
    auto blanks = [&] {  // a run of blanks is one
      for (; i < size && (raw[i] == ' ' || raw[i] == '\t'); ++i) tab |= raw[i] == '\t';
      out[n++] = ' ';
    };
    // Everything up to '}' but blanks, the brace itself included; a
    // string, comment or NUL inside, or no '}', is left to the steps.
    auto braced = [&] {
      char* text = slots[count].text;
      int taken = 0;
      while (i < size) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        const uint8_t kind = kScanClasses[c];
        if (kind == kBlankChar) {
          blanks();
          continue;
        }
        if (kind >= kCommentChar) return false;
        const char u = kUpper[c];
        out[n++] = u;
        text[taken++] = u;
        ++i;
        if (u == '}') {
          slots[count].length = taken;
          counted();
          return true;
        }
      }
      return false;
    };
    // A closed string, marks included; anything else is left to the steps.
    auto string = [&] {
      const int start = n;
      out[n++] = kOpenMark;
      for (++i; i < size && raw[i] != '\'' && raw[i] != '"'; ++i) {
        if (raw[i] == '\0') return false;
        tab |= raw[i] == '\t';
        out[n++] = raw[i];
      }
      if (i == size) return false;
      out[n++] = kCloseMark;
      ++i;
      slots[count].Assign(std::string_view(out + start, static_cast<std::size_t>(n - start)));
      counted();
      return true;
    };

    // No line is long enough to fill a slot.
    bool comment = false;
    while (i < size && count < kMaxParameters && !comment) {
      const unsigned char c = static_cast<unsigned char>(raw[i]);
      switch (kScanClasses[c]) {
        case kPlain: {  // a run of them in one tight loop
          char* text = slots[count].text;
          do {
            const char u = kUpper[static_cast<unsigned char>(raw[i])];
            out[n++] = u;
            text[length++] = u;
          } while (++i < size && kScanClasses[static_cast<unsigned char>(raw[i])] == kPlain);
          break;
        }
        case kFieldDelimiter:
          endOperand();
          out[n++] = static_cast<char>(c);
          put(static_cast<char>(c));
          ++i;
          break;
        case kBlankChar:
          endOperand();
          blanks();
          put(' ');
          break;
        case kOpenBrace:
          endOperand();
          if (count < kMaxParameters && !braced()) return false;
          break;
        case kQuoteChar:
          endOperand();
          if (count < kMaxParameters && !string()) return false;
          break;
        case kCommentChar: comment = true; break;
        default: return false;  // a NUL
      }
    }
    // Forty operands: the rest of the field is not looked at; left to the steps.
    if (count == kMaxParameters) return false;
    // The field's closing blank, taken by the pattern as a delimiter.
    if (out[n - 1] != ' ') {
      out[n++] = ' ';
      endOperand();
      put(' ');
    }
    if (count < kMaxParameters) endOperand();
    parameters_.count = count;
    scanned_.patternError = error;
    scanned_.normal.tab |= tab;
    i_ = i;
    n_ = n;
    fields_.operands = std::string_view(out + operandsStart_, static_cast<std::size_t>(n - operandsStart_));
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
