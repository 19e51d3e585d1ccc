#pragma once
// Where the assembler's lines come from: macro expansions, the innermost
// INCLUDE file or the main source; line normalisation and splitting;
// INCLUDE, MACRO and the conditional-assembly switches.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/assembly_errors.h"
#include "assembler/assembly_progress.h"
#include "assembler/fixed_name.h"
#include "assembler/include_files.h"
#include "assembler/line_scanner.h"
#include "assembler/line_source.h"
#include "assembler/pattern_builder.h"

namespace tarn {

inline constexpr int kRawChars = 255;
inline constexpr int kMacroLineChars = 50;
inline constexpr int kMaxIncludeDepth = 10;  // the main source is depth 1
inline constexpr int kMaxSourceFiles = 32;
inline constexpr int kSourceFileNameChars = 32;
inline constexpr int kMaxConditionVariables = 25;
inline constexpr int kMacroArguments = 9;
// A macro whose expansion calls a macro abandons the rest of its body;
// a chain longer than this calls itself without end.
inline constexpr int kMaxMacroChain = 1000;

struct SourceLine {
  SourceLine() = default;
  SourceLine(const SourceLine&) = delete;  // normal may point into it
  SourceLine& operator=(const SourceLine&) = delete;

  // The line as read, at most 255 characters: a view of the source's own
  // text (the main source, an INCLUDE file or a stored macro body line),
  // valid until the next line is read.
  std::string_view raw;
  // The normalised text: normalChars, or the stored body line of a macro.
  const char* normal = normalChars;
  int normalLength = 0;
  char normalChars[kNormalChars];
  bool fromMacro = false;      // delivered by a macro expansion
  bool lastMacroLine = false;  // ... as its last line
  bool inIncludeFile = false;  // read from an INCLUDE file (or expanded from a call there)
  bool hasTab = true;          // false when raw is known to hold no tab
  // A line read from a file was split and reduced to its pattern as it
  // was normalised (into the pattern and parameters ScanInto named).
  bool scanned = false;
  ScannedLine scan;
  std::size_t macroLine = 0;   // which stored body line, when fromMacro
  std::string_view Raw() const { return raw; }
  std::string_view Normal() const { return {normal, static_cast<std::size_t>(normalLength)}; }
};

// The raw text that normalised characters [at, at + length) came from,
// when it holds the same letters in any case; empty otherwise (a stored
// macro body line holds its normalised text only).
std::string_view WrittenText(const SourceLine& line, std::size_t at, std::size_t length);

// The result of one source operation: an error code and, for operand
// errors, the text.
struct InputStatus {
  AsmError error = AsmError::kNone;
  const char* text = nullptr;
  bool Ok() const { return error == AsmError::kNone; }
};

class SourceInput {
 public:
  SourceInput(LineSource& main, IncludeOpener& opener, AssemblyProgress& progress);
  ~SourceInput();

  void StartAssembly(std::string_view mainName);
  // Where lines read from files leave their pattern and operand texts.
  void ScanInto(FixedName& pattern, ParameterList& parameters) {
    scanPattern_ = &pattern;
    scanParameters_ = &parameters;
  }
  void StartPass(int pass);  // rewinds the sources; pass 1 keeps nothing from before

  // The next line, or false at the end of the main source.
  bool NextLine(SourceLine& line, InputStatus& status);
  SplitFields SplitLine(const SourceLine& line) const {
    SplitFields fields;
    SplitLine(line, fields);
    return fields;
  }
  // The same into fields, which the caller has cleared.
  void SplitLine(const SourceLine& line, SplitFields& fields) const;
  // True when SplitLine gives nothing for the line because a condition or
  // a macro body is being skipped.
  bool SkipsLine(const SourceLine& line) const;
  // Argument substitution and the local label suffix for an expansion line.
  // Only operands whose bit is set in withPercent can hold a '%'.
  InputStatus SubstituteArguments(SplitFields& fields, FixedName& label, int& labelLength,
                                  ParameterList& parameters, uint64_t withPercent = ~0ull);

  // operand is the INCLUDE operand; written, when not empty, the same name
  // as the raw line has it (an unquoted operand is upper-cased by the
  // normaliser). check is asked about the file as opened before any of it
  // is read.
  using IncludeCheck = std::function<InputStatus(const std::string& openedName)>;
  InputStatus IncludeFileNamed(std::string_view operand, std::string_view written,
                               const IncludeCheck& check);
  InputStatus DefineMacro(const ParameterList& parameters, bool lineFromMacro);
  bool FindMacro(const FixedName& word, int& macro) const;
  InputStatus CallMacro(int macro, const ParameterList& parameters, bool lineFromMacro);

  InputStatus SetVariable(const ParameterText& name, bool value);
  InputStatus TestVariable(const ParameterText& name, bool skipWhenTrue);
  void ElseIf() { SetSkipByCondition(!skipByCondition_); }
  void EndIf() { skipByCondition_ = false; }
  // Still skipping at the end of the source: where the skipping began.
  bool SkippingByCondition() const { return skipByCondition_; }
  bool SkipStartInMain() const { return skipStart_.nameIndex < 0; }
  const std::string& SkipStartFileName() const { return includeNames_[static_cast<std::size_t>(skipStart_.nameIndex)]; }
  long SkipStartLine() const { return skipStart_.line; }
  void SetSkipMacroBody(bool on) { skipMacroBody_ = on; }
  // Pass 2: true for a marked line other than MACROEND that ended a macro
  // body in pass 1. It ends the skipping here too and, as in pass 1, is
  // not a statement.
  bool EndsSkippedMacroBody(const SourceLine& line);

  // Where the last line read from a file came from.
  bool LastLineInMain() const { return lastNameIndex_ < 0; }
  const std::string& LastFileName() const { return includeNames_[static_cast<std::size_t>(lastNameIndex_)]; }
  long LastLineNumber() const { return lastLineNumber_; }
  int LastFileNumber() const { return lastFileNumber_; }
  long EditorLineCount() const { return editorLines_; }
  long TotalLines() const { return totalLines_; }
  void ResetLineCounters() {
    totalLines_ = 0;
    editorLines_ = 0;
  }
  int IncludeDepth() const { return depth_; }
  unsigned ExpansionCounter() const { return expansionCounter_; }
  const std::vector<std::string>& SourceFiles() const { return sourceFiles_; }
  int SourceFileCount() const { return sourceFileCount_; }
  // The current line counter as the assemble window shows it.
  std::string CurrentLineText() const;

 private:
  struct IncludeLevel;
  struct MacroDefinition {
    FixedName name;
    std::size_t firstLine;
    std::size_t lineCount;
  };
  struct MacroLine {
    std::size_t start;
    int length;
    bool hasTab;  // in a string
  };

  void SetSkipByCondition(bool on);
  bool ReadSourceLine(SourceLine& line, InputStatus& status, bool scan);
  bool ReadIncludeLine(SourceLine& line, InputStatus& status);
  void DeliverMacroLine(SourceLine& line);
  void LeaveIncludeLevel();
  static bool ReadAhead(IncludeLevel& level);
  void CloseIncludes();

  LineSource& main_;
  IncludeOpener& opener_;
  FixedName* scanPattern_ = nullptr;
  ParameterList* scanParameters_ = nullptr;
  AssemblyProgress& progress_;
  int pass_ = 1;

  LineSource::LineRef editorLine_ = nullptr;
  long editorLines_ = 0;
  long totalLines_ = 0;
  std::vector<std::unique_ptr<IncludeLevel>> includes_;  // depth 2.. at index 0..
  std::unique_ptr<IncludeLevel> left_;  // the level just left: its last line is still in use
  int depth_ = 1;
  bool inIncludeFile_ = false;
  std::vector<std::string> includeNames_;  // every INCLUDE of this pass, as opened
  int lastNameIndex_ = -1;                 // into includeNames_; -1: the main source
  long lastLineNumber_ = 0;
  int lastFileNumber_ = 1;

  std::vector<std::string> sourceFiles_;  // entry 0 is the main source
  int sourceFileCount_ = 1;

  std::vector<MacroDefinition> macros_;
  std::vector<MacroLine> macroLines_;
  std::string macroText_;
  bool inMacro_ = false;
  std::size_t nextMacroLine_ = 0;
  std::size_t macroLinesLeft_ = 0;
  // The call's arguments as %1..%9 stand for them: each cut at its first
  // blank, empty when not given.
  struct Argument {
    char text[kNameChars];
    int length = 0;
    std::string_view View() const { return std::string_view(text, static_cast<std::size_t>(length)); }
  };
  Argument arguments_[kMacroArguments];
  unsigned expansionCounter_ = 0;
  int macroChain_ = 0;

  struct ConditionVariable {
    FixedName name;
    bool value;
  };
  std::vector<ConditionVariable> variables_;
  bool skipByCondition_ = false;
  struct {
    int nameIndex = -1;  // as lastNameIndex_
    long line = 0;
  } skipStart_;
  bool skipMacroBody_ = false;
};

}  // namespace tarn
