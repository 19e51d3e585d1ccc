/*
 * Builds one random assembler source, with its INCLUDE files and options, from a seed. Make writes
 * a fixed opening of symbols, macros and INCLUDE files, then a run of random lines, then the
 * labels those lines refer to, and last the end of the text. The helpers return pieces of text and
 * draw from one shared generator. The order of the draws is therefore part of the result: a draw
 * added, dropped or moved changes the source that a seed gives.
 */
#include "tests/assembler/differential_sources.h"

#include <random>

namespace tarn::testing {
namespace {

class SourceMaker {
 public:
  explicit SourceMaker(uint32_t seed) : random_(seed) {}

  DiffSource Make() {
    DiffSource source;
    source.cycles = Chance(40);
    source.macrosShown = Chance(40);
    source.includesShown = Chance(50);
    source.intelHex = Chance(30);
    source.listing = !Chance(10);
    source.map = !Chance(10);
    source.object = !Chance(10);
    std::string& text = source.main;
    if (Chance(50)) text += " PAGELENGTH " + Pick({"!12", "!20", "!66", "5"}) + "\n";
    if (Chance(40)) text += " PAGEWIDTH " + Pick({"!40", "!60", "!79", "!132"}) + "\n";
    if (Chance(30)) text += " HEADER \"Generated " + std::to_string(random_() % 100) + "\"\n";
    text += " SET YES\n SETNOT NO\n";
    text += " MACRO MOVE\n LDA %1\n STA %2\n$MACROEND\n";
    text += " MACRO SPIN\n LDX #%1\nLOOP DECX\n BNE LOOP\n DB %2\n$MACROEND\n";
    text += " MACRO EMPTY\n$MACROEND\n";
    // Value and Line use K1 and K2, so this file is included before the random lines. K1 is $21
    // and K2 is $42, which makes {(K1+1)*2} $44 and {(K2-1)*2} $82, both still a byte.
    source.includes["defs.inc"] = "* definitions\nK1 EQU $21\nK2 EQU {K1*2}\n\tLDA\t#K1\n INCLUDE 'deep.inc'\n";
    source.includes["deep.inc"] = " NOP\n LDX #2\n PAGE\n";
    source.includes["mixed.inc"] = " TAX\n";
    source.includes["shapes.inc"] = ShapedFile();
    text += " INCLUDE \"defs.inc\"\n";
    const int lines = 30 + static_cast<int>(random_() % 150);
    // At most one line is replaced by an error line, in about 45 of 100 sources. -1 matches no i,
    // so the other sources get none.
    errorAt_ = Chance(45) ? static_cast<int>(random_() % static_cast<unsigned>(lines)) : -1;
    for (int i = 0; i < lines; ++i) {
      // The counter goes back every 35 lines to $0200, $0260, $02C0 and then $0200 again: i = 105
      // gives 3 % 3 = 0. Without this a long source would climb on through the labels at $0300.
      if (i % 35 == 0) text += " ORG $" + Hex(0x0200 + (i / 35 % 3) * 0x60) + "\n";
      text += i == errorAt_ ? ErrorLine() : Line(i);
      text += LineEnd();
    }
    // The labels the lines refer to, all defined here: forward references.
    text += "$ENDIF\n ORG $0300\n";
    // Each line takes one byte, so LB0 stands at $0300 and LB39 at $0327. DB 39 is read as $39 in
    // base 16 and still fits.
    for (int i = 0; i < 40; ++i) text += "LB" + std::to_string(i) + (i % 3 == 0 ? " NOP\n" : " DB " + std::to_string(i) + "\n");
    if (Chance(20)) text += " NOLIST\n NOP\n";
    if (Chance(60)) text += " END\n";
    EndText(text);
    return source;
  }

 private:
  bool Chance(unsigned percent) { return random_() % 100 < percent; }
  std::string Pick(std::initializer_list<const char*> options) {
    auto at = options.begin();
    std::advance(at, random_() % options.size());
    return *at;
  }
  // Gives four digits with leading zeros, so a caller wanting a byte cuts the first two: 0x2A
  // becomes 002A, then 2A.
  static std::string Hex(unsigned value) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
    return text;
  }
  std::string Label() { return "LB" + std::to_string(random_() % 40); }
  // Each form fits a byte, because Operation also puts it after #. The label form is masked for
  // that: LB5 is $0305, and $0305 & $7F is 5.
  std::string Value() {
    switch (random_() % 8) {
      case 0: return "$" + Hex(random_() % 0x100).substr(2);
      case 1: return "!" + std::to_string(random_() % 256);
      case 2: return "%101";
      case 3: return "{" + Label() + "&$7F}";
      case 4: return "{2*3+" + std::to_string(random_() % 50) + "}";
      case 5: return "K1";
      case 6: return "{(K1+1)*2}";
      default: return "$E" + std::string(1, "0123456789ABCDEF"[random_() % 16]);
    }
  }
  // How a line ends: LF, CR LF, or a lone CR, which stays in the line.
  std::string LineEnd() {
    const unsigned roll = random_() % 100;
    if (roll < 4) return "\r\n";
    // Inside a comment, so the next line joins it; now and then bare.
    if (roll < 5) return Chance(80) ? " ;\r" : "\r";
    if (roll < 6) return " ;\r\r\n";
    return "\n";
  }
  // The end of a text: sometimes no line end after the last line, a
  // Ctrl-Z with something after it, or a Ctrl-Z alone.
  void EndText(std::string& text) {
    // One roll serves all three cases, so they exclude each other and 80 of 100 texts stay as they
    // are. Only the LF is dropped: a text ending in CR LF keeps its CR.
    const unsigned roll = random_() % 100;
    if (roll < 10 && !text.empty() && text.back() == '\n') text.pop_back();
    if (roll >= 10 && roll < 16) text += "\x1A NOT SOURCE\n";
    if (roll >= 16 && roll < 20) text += "\x1A";
  }
  // A line of exactly `length` characters around the 150-character
  // normalised buffer and the 255-character line: comment, string or
  // operand text runs to the end.
  std::string ShapedLine(std::size_t length) {
    std::string line;
    switch (random_() % 4) {
      case 0: line = Blank() + "NOP ;"; break;
      case 1: line = " DB '"; break;
      case 2: line = " DB 1,2,3,4,5,6,7,8,9,!1"; break;
      default: line = "\tLDA\t#1\t;\t"; break;
    }
    const std::string fill = line.back() == '1' ? ",1" : std::string(1, "xX\t "[random_() % 4]);
    while (line.size() < length) line += fill;
    // The fill ",1" can overshoot by one character. The operand list starts at 24 characters, so
    // 148 is met exactly, while 149 is filled to 150 and cut back, which leaves a comma at the
    // end.
    line.resize(length);
    // Mostly closed, at the line's end or, past the cut at 255, just before it.
    if (line[1] == 'D' && line[4] == '\'' && Chance(97))
      line[length > 255 && Chance(80) ? 254 : length - 1] = '\'';
    return line;
  }
  std::size_t ShapedLength() {
    static constexpr std::size_t kLengths[] = {148, 149, 150, 151, 253, 254, 255, 256, 257, 300};
    return kLengths[random_() % std::size(kLengths)];
  }
  // A tab after a label of every width, so the listing expands tabs from
  // every column.
  std::string TabbedLine(int i) {
    // With i up to 178 and up to eleven Z, the label is 2 to 15 characters wide.
    std::string line = "T" + std::to_string(i) + std::string(random_() % 12, 'Z');
    line += Chance(50) ? "\t" : " \t";
    line += Chance(50) ? "LDA\t#1" : "DB\t'a\tb'";
    if (Chance(50)) line += std::string(1 + random_() % 3, '\t') + ";\tend";
    return line;
  }
  // An INCLUDE file of the same shapes: no labels, so it may come twice.
  std::string ShapedFile() {
    std::string text;
    const int lines = 1 + static_cast<int>(random_() % 6);
    for (int i = 0; i < lines; ++i) {
      switch (random_() % 4) {
        case 0: text += ShapedLine(ShapedLength()); break;
        case 1: text += "\t" + Operation() + "\t;\t" + std::to_string(i); break;
        case 2: text += ""; break;
        default: text += " " + Operation(); break;
      }
      text += LineEnd();
    }
    EndText(text);
    return text;
  }
  std::string Blank() { return Chance(20) ? "\t" : Chance(10) ? "   " : " "; }
  // No text here starts with a label, so it may be repeated freely. Branches aim near * because
  // the LB labels can be too far: from $0200, $0300 is 256 bytes on, and a branch reaches 129.
  std::string Operation() {
    switch (random_() % 30) {
      case 0: return "LDA #" + Value();
      case 1: return "STA " + Value();
      case 2: return "LDA " + Label() + ",X";
      case 3: return "LDX ,X";
      case 4: return "ADD >$40";
      case 5: return "SUB <$41";
      case 6: return "INC $E1";
      case 7: return "BRA {*+2}";
      case 8: return "BNE *";
      case 9: return "BSET 3,$E0";
      case 10: return "BRCLR 2,$E1,*";
      case 11: return "JSR " + Label();
      case 12: return "DB 1,'Ab',{K1+1}," + Value();
      case 13: return "DW $1234," + Label() + ",'abc'";
      case 14: return "RMB 2";
      case 15: return "MOVE " + Value() + ",$E3";
      case 16: return "SPIN " + std::to_string(random_() % 9) + ",7";
      case 17: return "EMPTY";
      case 18: return "nop";
      case 19: return "Lda #'a'";
      case 20: return "CLRA";
      case 21: return "MUL";
      case 22: return "CYCLE_ADDER_ON";
      case 23: return "CYCLE_ADDER_OFF";
      case 24: return "FCB 1,2,3,4,5,6,7,8,9,10";
      case 25: return "CMP #{(" + Label() + "-" + Label() + ")&$0F}";
      case 26: return "LDA " + Value() + ",X";
      case 27: return "ROLA";
      case 28: return "SUBHEADER 'part " + std::to_string(random_() % 9) + "'";
      default: return "TXA";
    }
  }
  // i keeps the labels unique, since a name defined twice is an error. Conditionals are drawn
  // without pairing, so one may stay open until the $ENDIF that Make adds after the loop.
  std::string Line(int i) {
    switch (random_() % 24) {
      case 0: return "* comment " + std::to_string(i);
      case 1: return "M" + std::to_string(i) + (Chance(50) ? "" : ":") + Blank() + Operation();
      case 2: return "Q" + std::to_string(i) + " EQU " + Pick({"$10", "{K1+3}", "!7", "{(K2-1)*2}", "*"});
      case 3: return " INCLUDE \"deep.inc\"";
      case 4: return " INCLUDE mixed.inc";
      case 5: return " IF " + Pick({"YES", "NO"});
      case 6: return "$ELSEIF";
      case 7: return "$ENDIF";
      case 8: return " PAGE";
      case 9: return "." + Operation();
      case 10: return Blank() + Operation() + " ; a comment" + std::string(random_() % 120, '-') + " end";
      case 11: return Blank() + Operation() + std::string(random_() % 4, '\t') + ";" + std::string(200 + random_() % 100, 'w');
      case 12: return "V" + std::to_string(i) + " RAMLOC " + Pick({"1", "2", ""});
      // The prefixes fix the value whatever base is in force; a bare 10 would change its meaning
      // after an earlier BASE.
      case 13: return " BASE " + Pick({"!10", "!16", "$10"});
      case 14: return " LIST";
      case 15: return "$IF YES";
      case 16: return " IFNOT YES";
      case 17: return "M" + std::to_string(i);
      case 18: return Chance(50) ? ShapedLine(ShapedLength()) : Blank() + Operation();
      case 19: return TabbedLine(i);
      case 20: return " INCLUDE shapes.inc";
      default: return Blank() + Operation();
    }
  }
  std::string ErrorLine() {
    // The length is given because a NUL would otherwise end the string after five characters.
    if (Chance(8)) return std::string(" NOP \0 x", 8);
    if (Chance(4)) return std::string(" DB '\0'", 8);
    // Some entries hold two lines, so the error may show on the second. Not each entry fails
    // everywhere: BRA $0300 is out of range from $0200, but from $02C0 the distance is $0300 -
    // $02C2 = 62, which is allowed.
    return Pick({" BOGUS 1", " LDA #$100", " LDA UNKNOWN", " BRA $0300", " DB 'open", " LDA {1+2",
                 " IF NOTSET", " DB {7/0}", " INCLUDE 'missing.inc'", " ORG $0500", "M1 NOP\nM1 NOP",
                 " BSET 9,$E0", " LDA ABCDEFGHIJKLMNOPQR", "THISISAVERYLONGLABEL NOP",
                 " ABCDEFGHIJKLMNOPQR", " MOVE %X", " SPIN 123456789,1", " RAMSTART $FF\n V1 RAMLOC 3",
                 " EQU", " BASE 3", " ORG FORWARD\nFORWARD NOP", " LDA {1+}"});
  }

  std::mt19937 random_;
  int errorAt_ = -1;
};

}  // namespace

DiffSource GenerateDiffSource(uint32_t seed) { return SourceMaker(seed).Make(); }

}  // namespace tarn::testing
