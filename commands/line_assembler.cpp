/*
 * Turns one typed instruction into one to three machine bytes. BuildInputForm reduces the line to
 * a form with "^" for each operand, FindRow looks the form up, OpcodeOfRow turns the row into an
 * opcode, and Encode builds the bytes from the operand tokens by the class of that opcode's row.
 * "LDA #$10", for instance, becomes "LDA #^", row $A6, and the bytes A6 10. Failures come back as
 * a status with no bytes.
 */
#include "commands/line_assembler.h"

#include <cctype>
#include <optional>

#include "commands/mnemonic_table.h"
#include "commands/parse_value.h"

namespace zev {

namespace {

constexpr std::size_t kFieldWidth = 16;

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '!' || c == '%' || c == '$'; }
bool EndsWord(char c) { return c == ' ' || c == '#' || c == ',' || c == '[' || c == ']'; }
bool EndsNumber(char c) { return c == ' ' || c == '#' || c == ',' || c == '@'; }
bool KeptInForm(char c) {
  return c == ' ' || c == ',' || c == '#' || c == '.' || c == '<' || c == '[' || c == ']';
}

void Append(std::string& field, std::string_view text) {
  for (char c : text) {
    if (field.size() < kFieldWidth) field += c;
  }
}

std::string UpperTrimmed(std::string_view line) {
  std::string text;
  for (char c : line) text += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto last = text.find_last_not_of(' ');
  text.erase(last == std::string::npos ? 0 : last + 1);
  // Leading blanks would put a blank in front of the mnemonic and match
  // no row; an indented script line means the same instruction.
  text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size()
                                                                   : text.find_first_not_of(' '));
  return text;
}

// "<" asks for the short form, which the encoder picks by value anyway.
std::string WithoutShortMark(std::string_view form) {
  std::string plain;
  for (char c : form) {
    if (c != '<') plain += c;
  }
  return plain;
}

// Rows below kFirstInputForm are numbered by their opcode; the later ones name it, as INX in row
// 368 names $5C.
int OpcodeOfRow(int row) {
  return row >= kFirstInputForm ? kMnemonicTable[row].aliasOpcode : row;
}

// Refers to the token vector without copying it, so it must not outlive the AsmInputForm it was
// made from.
struct Operands {
  const std::vector<std::string>& tokens;
  const SymbolLookup* symbols;

  // A missing token and one that is no value give the same empty result, which Encode reports as
  // kImproper.
  std::optional<int> Value(std::size_t index) const {
    if (index >= tokens.size()) return std::nullopt;
    const ParsedValue parsed = ParseValue(tokens[index], symbols);
    if (parsed.notAValue) return std::nullopt;
    return parsed.value;
  }
};

// Takes at most three values, the size of AsmLine::bytes.
AsmLine Bytes(std::initializer_list<int> bytes) {
  AsmLine line{AsmStatus::kAssembled, {}, 0};
  for (int byte : bytes) line.bytes[line.length++] = static_cast<std::uint8_t>(byte);
  return line;
}

const AsmLine kImproper{AsmStatus::kImproper, {}, 0};

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

AsmLine Encode(int opcode, std::uint16_t address, const Operands& operands) {
  const auto first = operands.Value(0);
  switch (kMnemonicTable[opcode].operandClass) {
    case OperandClass::kNone:
      return Bytes({opcode});
    case OperandClass::kRelative: {
      if (!first) return kImproper;
      // The distance counts from the next instruction, two bytes on: BRA $210 at $200 gives $210 -
      // $202 = $0E.
      const int offset = *first - (address + 2);
      return InRange(offset, -128, 127) ? Bytes({opcode, offset & 0xFF}) : kImproper;
    }
    case OperandClass::kDirect:
    case OperandClass::kByte:
      return first && *first < 0x100 ? Bytes({opcode, *first}) : kImproper;
    case OperandClass::kBitDirect: {
      const auto direct = operands.Value(1);
      if (!first || !direct || *first > 7 || *direct > 0xFF) return kImproper;
      // Each bit has its own pair of opcodes, so BSET 3 is $10 + 6 = $16 and BCLR 3 is $11 + 6 =
      // $17.
      return Bytes({opcode + 2 * *first, *direct});
    }
    case OperandClass::kBitBranch: {
      const auto direct = operands.Value(1);
      const auto target = operands.Value(2);
      if (!first || !direct || !target || *first > 7 || *direct > 0xFF) return kImproper;
      // This instruction is three bytes long, hence 3 where the plain branch has 2.
      const int offset = *target - (address + 3);
      if (!InRange(offset, -128, 127)) return kImproper;
      return Bytes({opcode + 2 * *first, *direct, offset & 0xFF});
    }
    case OperandClass::kAddress: {
      if (!first) return kImproper;
      // Either row of the pair may come in; LDA $10 becomes B6 10 and LDA $300 becomes C6 03 00.
      const int direct = opcode >= 0xC0 ? opcode - 0x10 : opcode;  // the $Bx row of the pair
      if (*first > 0xFF) return Bytes({direct + 0x10, *first >> 8, *first & 0xFF});
      return Bytes({direct, *first});
    }
    case OperandClass::kIndexOffset: {
      if (!first) return kImproper;
      // Here the two-byte form is the lower row. An offset of 0 is still written out: LDA 0,X
      // gives E6 00, not $F6.
      const int wide = opcode >= 0xE0 ? opcode - 0x10 : opcode;  // the $Dx row of the pair
      if (*first > 0xFF) return Bytes({wide, *first >> 8, *first & 0xFF});
      return Bytes({wide + 0x10, *first});
    }
    default:
      // UNDEFINED and the XX/UU rows are not instructions one can type.
      return {AsmStatus::kNoMatch, {}, 0};
  }
}

}  // namespace

// The first word is the mnemonic; later words and numbers become operands, except a lone X, which
// stays in the form. Blanks are kept one for one, so the spacing has to be that of the table row.
AsmInputForm BuildInputForm(std::string_view line) {
  const std::string text = UpperTrimmed(line);
  AsmInputForm input;
  bool mnemonicSeen = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsLetter(c) || StartsNumber(c)) {
      // No character that starts a token also ends one, so each token is at least one character
      // long and the outer loop moves on.
      const bool number = !IsLetter(c);
      std::size_t end = i;
      while (end < text.size() && !(number ? EndsNumber(text[end]) : EndsWord(text[end]))) ++end;
      const std::string_view token(text.data() + i, end - i);
      if (!number && !mnemonicSeen) {
        Append(input.form, token);
      } else if (!number && token == "X") {
        Append(input.form, "X");
      } else {
        Append(input.form, "^");
        input.operands.emplace_back(token.substr(0, kFieldWidth));
      }
      mnemonicSeen = true;
      i = end;
      continue;
    }
    if (KeptInForm(c)) Append(input.form, std::string_view(&c, 1));
    ++i;
  }
  return input;
}

AsmLine AssembleLine(std::string_view line, std::uint16_t address, const SymbolLookup* symbols) {
  // Only a line with nothing on it keeps the instruction; one of dropped
  // characters alone (">") builds an empty form, which no row reads like.
  if (UpperTrimmed(line).empty()) return {};
  const AsmInputForm input = BuildInputForm(line);
  const int row = FindRow(WithoutShortMark(input.form));
  if (row < 0) return {AsmStatus::kNoMatch, {}, 0};
  return Encode(OpcodeOfRow(row), address, Operands{input.operands, symbols});
}

}  // namespace zev
