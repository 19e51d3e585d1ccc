#include "assembler/source_input.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "assembler/operand_texts.h"

namespace tarn {
namespace {

constexpr char kOpenMark = '"';
constexpr char kCloseMark = '\'';

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsMarker(char c) { return c == '#' || c == '$' || c == '.' || c == '/'; }
// Marked lines that end a macro body while it is read.
bool EndsMacroBody(char c) { return c == '#' || c == '$' || c == '/'; }

std::string Padded(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

std::string_view StripFolder(std::string_view path) {
  std::size_t cut = path.find_last_of("/\\:");
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// A line is taken where it stands, cut to 255 characters.
std::string_view CutRaw(const char* chars, std::size_t length) {
  return std::string_view(chars, std::min<std::size_t>(length, kRawChars));
}

}  // namespace

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The raw position of normalised position `at`, replaying NormaliseLine:
// a run of blanks gives one character, everything else one each.
std::size_t RawPosition(std::string_view raw, std::size_t at) {
  std::size_t n = 0;
  bool inString = false;
  for (std::size_t i = 0; i < raw.size(); ++n) {
    if (n == at) return i;
    const char c = raw[i++];
    if (c == '\'' || c == '"') inString = !inString;
    if (!inString && IsBlank(c))
      while (i < raw.size() && IsBlank(raw[i])) ++i;
  }
  return raw.size();
}

bool SameLetters(std::string_view written, std::string_view normal) {
  if (written.size() != normal.size()) return false;
  for (std::size_t i = 0; i < written.size(); ++i)
    if (Upper(written[i]) != normal[i]) return false;
  return true;
}

}  // namespace

std::string_view WrittenText(const SourceLine& line, std::size_t at, std::size_t length) {
  if (line.fromMacro || at + length > static_cast<std::size_t>(line.normalLength)) return {};
  const std::string_view raw = line.Raw();
  const std::string_view written = raw.substr(std::min(RawPosition(raw, at), raw.size()), length);
  return SameLetters(written, line.Normal().substr(at, length)) ? written : std::string_view();
}

struct SourceInput::IncludeLevel {
  std::unique_ptr<IncludeFile> file;
  int nameIndex = 0;
  int fileNumber = 0;
  long lineCount = 0;
  std::string_view pending;  // read ahead, so the end of the file is known
  // A file that does not hold its text is read into these in turn: the
  // line delivered stays whole while the next one is read.
  std::string buffers[2];
  int nextBuffer = 0;
};

SourceInput::SourceInput(LineSource& main, IncludeOpener& opener, AssemblyProgress& progress)
    : main_(main), opener_(opener), progress_(progress) {}

SourceInput::~SourceInput() = default;

void SourceInput::StartAssembly(std::string_view mainName) {
  sourceFiles_.assign(1, std::string(StripFolder(mainName).substr(0, kSourceFileNameChars)));
  macros_.clear();
  macroLines_.clear();
  macroText_.clear();
  variables_.clear();
  StartPass(1);
}

void SourceInput::StartPass(int pass) {
  pass_ = pass;
  CloseIncludes();
  includeNames_.clear();
  editorLine_ = main_.FirstLineOf();
  editorLines_ = 0;
  totalLines_ = 0;
  inIncludeFile_ = false;
  lastNameIndex_ = -1;
  lastLineNumber_ = 0;
  lastFileNumber_ = 1;
  sourceFileCount_ = 1;
  if (pass == 1) sourceFiles_.resize(1);
  inMacro_ = false;
  macroLinesLeft_ = 0;
  expansionCounter_ = 0;
  macroChain_ = 0;
  skipByCondition_ = false;
  skipMacroBody_ = false;
}

void SourceInput::CloseIncludes() {
  includes_.clear();
  left_.reset();
  depth_ = 1;
}

std::string SourceInput::CurrentLineText() const {
  if (!inIncludeFile_ || lastNameIndex_ < 0) return std::to_string(editorLines_);
  return Padded(std::to_string(lastLineNumber_), 4);
}

bool SourceInput::NextLine(SourceLine& line, InputStatus& status) {
  line.fromMacro = false;
  line.lastMacroLine = false;
  if (inMacro_) {
    ++totalLines_;
    DeliverMacroLine(line);
    return true;
  }
  macroChain_ = 0;
  if (!ReadSourceLine(line, status, scanParameters_ != nullptr)) return false;
  ++totalLines_;
  return true;
}

void SourceInput::DeliverMacroLine(SourceLine& line) {
  line.macroLine = nextMacroLine_;
  const MacroLine& body = macroLines_[nextMacroLine_++];
  // Stored text is not added to while an expansion runs: a MACRO inside
  // one is refused before it reads anything.
  const char* text = macroText_.data() + body.start;
  line.raw = std::string_view(text, static_cast<std::size_t>(body.length));
  line.normal = text;
  line.normalLength = body.length;
  line.hasTab = body.hasTab;
  line.fromMacro = true;
  line.scanned = false;
  line.inIncludeFile = inIncludeFile_;
  if (--macroLinesLeft_ == 0) {
    inMacro_ = false;
    line.lastMacroLine = true;
  }
}

// A line of the main source or the innermost INCLUDE file, normalised.
bool SourceInput::ReadSourceLine(SourceLine& line, InputStatus& status, bool scan) {
  if (depth_ == 1) {
    line.normal = line.normalChars;
    if (editorLine_ == nullptr) {
      line.raw = {};
      line.normalLength = 0;
      return false;
    }
    line.raw = CutRaw(main_.LineChars(editorLine_), static_cast<std::size_t>(std::max(0, main_.LineLength(editorLine_))));
    editorLine_ = main_.NextLine(editorLine_);
    ++editorLines_;
    inIncludeFile_ = false;
    lastNameIndex_ = -1;
    lastLineNumber_ = editorLines_;
    lastFileNumber_ = 1;
  } else if (!ReadIncludeLine(line, status)) {
    return true;  // status says why
  }
  line.inIncludeFile = inIncludeFile_;
  line.normal = line.normalChars;
  line.scanned = scan;
  if (scan) {
    ScanLine(line.Raw(), line.normalChars, line.scan, *scanPattern_, *scanParameters_);
  } else {
    line.scan.normal = NormaliseScan(line.Raw(), line.normalChars);
  }
  const NormalisedLine& normal = line.scan.normal;
  line.normalLength = normal.length;
  line.hasTab = normal.tab;
  // A NUL would end the name it falls into in the debug map and shift
  // every record after it.
  if (normal.nul) {
    line.normalLength = 0;
    status = {AsmError::kNulInLine, nullptr};
  } else if (!normal.closed) {
    status = {AsmError::kOperand, kTextNoEndQuote};
  }
  return true;
}

bool SourceInput::ReadIncludeLine(SourceLine& line, InputStatus& status) {
  IncludeLevel& level = *includes_.back();
  line.raw = CutRaw(level.pending.data(), level.pending.size());
  ++level.lineCount;
  inIncludeFile_ = true;
  lastNameIndex_ = level.nameIndex;
  lastLineNumber_ = level.lineCount;
  lastFileNumber_ = level.fileNumber;
  if (!ReadAhead(level)) {
    if (level.file->ReadFailed()) {
      status = {AsmError::kIncludeUnreadable, nullptr};
      return false;
    }
    LeaveIncludeLevel();
  }
  return true;
}

bool SourceInput::ReadAhead(IncludeLevel& level) {
  std::string& buffer = level.buffers[level.nextBuffer];
  level.nextBuffer ^= 1;
  return level.file->ViewLine(level.pending, buffer, kRawChars);
}

void SourceInput::LeaveIncludeLevel() {
  left_ = std::move(includes_.back());
  includes_.pop_back();
  --depth_;
  if (depth_ == 1) {
    progress_.ShowFileName(Padded("(editor)", 23));
  } else {
    progress_.ShowFileName(Padded(includeNames_[static_cast<std::size_t>(includes_.back()->nameIndex)], 23));
  }
  progress_.ShowCurrentLine("     ");
}

bool SourceInput::EndsSkippedMacroBody(const SourceLine& line) {
  if (!skipMacroBody_ || line.fromMacro || line.normalLength < 2 || !EndsMacroBody(line.normal[0]))
    return false;
  if (SplitLine(line).word == "MACROEND") return false;  // ends it as a statement
  skipMacroBody_ = false;
  return true;
}

bool SourceInput::SkipsLine(const SourceLine& line) const {
  if (line.normalLength == 0) return false;
  const char first = line.normal[0];
  // Inside a macro body only the line that ends it is a statement: a '.'
  // line was stored as a body line in pass 1 and must not run here.
  return (skipByCondition_ && !IsMarker(first)) || (skipMacroBody_ && !EndsMacroBody(first));
}

void SourceInput::SplitLine(const SourceLine& line, SplitFields& fields) const {
  if (line.normalLength == 0 || SkipsLine(line)) return;
  SplitNormalised(line.Normal(), fields);
}

InputStatus SourceInput::SubstituteArguments(SplitFields& fields, FixedName& label,
                                             int& labelLength, ParameterList& parameters,
                                             uint64_t withPercent) {
  for (int k = 0; k < parameters.count; ++k) {
    if ((withPercent >> k & 1) == 0) continue;
    ParameterText& slot = parameters.slots[k];
    if (std::find(slot.text, slot.text + slot.length, '%') == slot.text + slot.length) continue;
    char out[kParameterChars];
    int n = 0;
    for (int i = 0; i < slot.length; ++i) {
      char c = slot.text[i];
      if (c != '%') {
        if (n == kParameterChars) return {AsmError::kTooManyCharacters, nullptr};
        out[n++] = c;
        continue;
      }
      char digit = i + 1 < slot.length ? slot.text[i + 1] : '\0';
      if (digit < '1' || digit > '9') return {AsmError::kMacroParameter, nullptr};
      ++i;
      const std::string_view argument = arguments_[digit - '1'].View();
      if (n + static_cast<int>(argument.size()) > kParameterChars)
        return {AsmError::kTooManyCharacters, nullptr};
      for (char a : argument) out[n++] = a;
    }
    slot.Assign(std::string_view(out, static_cast<std::size_t>(n)));
  }
  if (fields.hasLabel) {
    if (fields.labelLength > 8) return {AsmError::kMacroLabelTooLong, nullptr};
    label = MacroLocalName(fields.label, expansionCounter_);
    labelLength = fields.labelLength + 5;
  }
  return {};
}

InputStatus SourceInput::IncludeFileNamed(std::string_view operand, std::string_view written,
                                          const IncludeCheck& check) {
  // The operand is a quoted name: drop the marks.
  if (operand.size() >= 2 && operand.front() == kOpenMark && operand.back() == kCloseMark)
    operand = operand.substr(1, operand.size() - 2);
  else if (!written.empty())
    operand = written;
  if (depth_ >= kMaxIncludeDepth) return {AsmError::kIncludeTooDeep, nullptr};
  std::string name(operand);
  IncludeOpenResult opened = opener_.Open(name);
  switch (opened.status) {
    case IncludeOpenStatus::kOpened: break;
    case IncludeOpenStatus::kNotFound: return {AsmError::kIncludeNotFound, nullptr};
    case IncludeOpenStatus::kNotAFile: return {AsmError::kIncludeNotAFile, nullptr};
    case IncludeOpenStatus::kUnreadable: return {AsmError::kIncludeUnreadable, nullptr};
  }
  const std::string openedName = opened.openedName.empty() ? name : opened.openedName;
  if (InputStatus refused = check(openedName); !refused.Ok()) return refused;
  if (sourceFileCount_ >= kMaxSourceFiles) return {AsmError::kTooManyCharacters, nullptr};
  ++sourceFileCount_;
  // The map names the file as the source writes it.
  if (pass_ == 1) sourceFiles_.push_back(name.substr(0, kSourceFileNameChars));
  auto level = std::make_unique<IncludeLevel>();
  level->file = std::move(opened.file);
  level->fileNumber = sourceFileCount_;
  level->nameIndex = static_cast<int>(includeNames_.size());
  includeNames_.push_back(openedName);
  name = openedName;
  // An empty file still delivers one empty line, as a DOS text read does.
  if (!ReadAhead(*level) && level->file->ReadFailed())
    return {AsmError::kIncludeUnreadable, nullptr};
  includes_.push_back(std::move(level));
  ++depth_;
  progress_.ShowFileName(Padded(name, 20));
  return {};
}

InputStatus SourceInput::DefineMacro(const ParameterList& parameters, bool lineFromMacro) {
  if (lineFromMacro) return {AsmError::kMacroInsideExpansion, nullptr};
  MacroDefinition macro;
  macro.name = FixedName::From(parameters.count > 0 ? parameters.slots[0].View() : "");
  macro.firstLine = macroLines_.size();
  SourceLine line;
  InputStatus status;
  bool ended = false;
  while (ReadSourceLine(line, status, false)) {
    if (!status.Ok()) return status;
    if (line.normalLength < 2) continue;
    if (EndsMacroBody(line.normal[0])) {
      ended = true;
      break;
    }
    // The normalised text, cut to 50, and one more blank: a body line is
    // stored (and listed) with that blank even after the normaliser's own.
    const int kept = std::min(line.normalLength, kMacroLineChars);
    const bool tab = std::find(line.normal, line.normal + kept, '\t') != line.normal + kept;
    MacroLine body{macroText_.size(), kept + 1, tab};
    macroText_.append(line.normal, static_cast<std::size_t>(kept));
    macroText_.push_back(' ');
    macroLines_.push_back(body);
  }
  macro.lineCount = macroLines_.size() - macro.firstLine;
  macros_.push_back(macro);
  // A forgotten $MACROEND would swallow the rest of the program and the
  // assembly would still report success with no code.
  if (!ended && status.Ok()) return {AsmError::kMacroNotEnded, nullptr};
  return status;
}

bool SourceInput::FindMacro(const FixedName& word, int& macro) const {
  for (std::size_t i = 0; i < macros_.size(); ++i) {
    if (macros_[i].name == word) {
      macro = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

InputStatus SourceInput::CallMacro(int macro, const ParameterList& parameters, bool lineFromMacro) {
  if (parameters.count > kMacroArguments) return {AsmError::kMacroParameter, nullptr};
  for (int k = 0; k < parameters.count; ++k)
    if (parameters.slots[k].length > kNameChars) return {AsmError::kTooManyCharacters, nullptr};
  if (lineFromMacro && ++macroChain_ > kMaxMacroChain) return {AsmError::kMacroChainTooLong, nullptr};
  const MacroDefinition& definition = macros_[static_cast<std::size_t>(macro)];
  ++expansionCounter_;
  for (int k = 0; k < parameters.count; ++k) {
    Argument& argument = arguments_[k];
    const ParameterText& given = parameters.slots[k];  // at most 16 characters, checked above
    std::memcpy(argument.text, given.text, kNameChars);  // the slot holds more: one fixed-size copy
    int length = 0;
    while (length < given.length && given.text[length] != ' ') ++length;
    argument.length = length;
  }
  for (int k = parameters.count; k < kMacroArguments; ++k) arguments_[k].length = 0;
  // An empty body delivers nothing.
  inMacro_ = definition.lineCount > 0;
  nextMacroLine_ = definition.firstLine;
  macroLinesLeft_ = definition.lineCount;
  return {};
}

// A region that is never closed must be reported where it began.
void SourceInput::SetSkipByCondition(bool on) {
  if (on && !skipByCondition_) skipStart_ = {lastNameIndex_, lastLineNumber_};
  skipByCondition_ = on;
}

InputStatus SourceInput::SetVariable(const ParameterText& name, bool value) {
  if (variables_.size() >= kMaxConditionVariables) return {AsmError::kTooManyVariables, nullptr};
  variables_.push_back({FixedName::From(name.View()), value});
  return {};
}

InputStatus SourceInput::TestVariable(const ParameterText& name, bool skipWhenTrue) {
  FixedName wanted = FixedName::From(name.View());
  for (const auto& variable : variables_) {
    if (variable.name == wanted) {
      SetSkipByCondition(skipWhenTrue ? variable.value : !variable.value);
      return {};
    }
  }
  return {AsmError::kVariableNotFound, nullptr};
}

}  // namespace tarn
