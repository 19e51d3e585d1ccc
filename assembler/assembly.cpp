/*
 * Runs a two-pass assembly of one source. Pass 1 gives labels their addresses and records how long
 * each size-choosing instruction will be; the outputs are opened after it, and pass 2 reads the
 * source again for the bytes, listing and debug map. A line goes through AssembleLine, which
 * leaves its parts in state_ for the later steps and then moves location_ on. Both passes must
 * move location_ by the same amounts, or labels would be wrong in pass 2. An error set in error_
 * ends the loop, and Finish then closes the outputs and builds the result.
 */
#include "assembler/assembly.h"

#include <new>

#include "assembler/operand_texts.h"
#include "assembler/output_names.h"

namespace tarn {
namespace {

constexpr char kPass1Caption[] = "         Pass 1 : reading";
constexpr char kPass2Caption[] = "         Pass 2 : assembling";
constexpr char kObjectCloseWarning[] = "Warning : problem with object file - check disk space";
constexpr char kListingCloseWarning[] = "Warning : problem with .LST file - check disk space";
constexpr long kRefreshEvery = 32;

// The holes of the 68HC705K1 map; the first address after a block may be
// the first address of a hole, so a block can end exactly at its border.
bool InMemoryHole(unsigned location) {
  if (location >= kInitialLocation && location < 0x03F1) return false;  // the EPROM, where code mostly is
  // A block that fills RAM up to 0x00FF leaves the location at 0x0100, which passes; 0x0101 does
  // not. The top works alike: 0x0400 passes and 0x0401 fails.
  return (location >= 0x0021 && location <= 0x00DF) || (location >= 0x0101 && location <= 0x01FF) ||
         (location >= 0x03F1 && location <= 0x03F7) || location > kTopOfMemory + 1u;
}

}  // namespace

Assembly::Assembly(std::string sourceName, const AssemblerOptions& options, LineSource& lineSource,
                   OutputOpener& opener, AssemblyProgress& progress, IncludeOpener& includes)
    : sourceName_(std::move(sourceName)),
      options_(options),
      opener_(opener),
      progress_(progress),
      evaluator_(symbols_),
      input_(lineSource, includes, progress) {}

// Turns an allocation failure into an ordinary error, so Run still reaches Finish. It sets error_
// without Fail, so running out of memory replaces an error already stored.
void Assembly::RunGuarded(void (Assembly::*step)()) {
  try {
    (this->*step)();
  } catch (const std::bad_alloc&) {
    error_ = AsmError::kOutOfMemory;
    errorInsideMacro_ = false;
  }
}

void Assembly::ReadPass1() {
  if (!FailStatus(CheckInput(sourceName_, AsmError::kOutputReplacesSource))) return;
  // Until this is set AssemblePass2 opens nothing, so a source that one of the outputs would
  // replace stays untouched.
  sourceChecked_ = true;
  parameters_ = std::make_unique<ParameterList>();
  // The reader puts the pattern and operands of a scanned line straight into these objects, which
  // is why TakeScan copies only the fields.
  input_.ScanInto(state_.pattern, *parameters_);
  bytes_.reserve(2 * kMaxParameters * kParameterChars);
  input_.StartAssembly(sourceName_);
  progress_.ShowPass(kPass1Caption);
  RunPass(1);
  if (error_ == AsmError::kNone && input_.SkippingByCondition()) FailAtSkipStart();
}

void Assembly::AssemblePass2() {
  const bool passOneFailed = error_ != AsmError::kNone;
  // Opened only now that pass 1 has read every INCLUDE file and found none
  // among the output names; after any other failure they are still made,
  // so each is a well-formed file that tells of the failure.
  if (!sourceChecked_ || RefusedInput()) return;
  // An output that cannot be created is no fault of any line.
  if (!OpenOutputs() && !passOneFailed) errorAtNoLine_ = true;
  // After a failed pass 1 the outputs are open but neither step runs; Finish then adds the message
  // to the listing and closes them.
  if (error_ == AsmError::kNone) BetweenPasses();
  if (error_ == AsmError::kNone) RunPass(2);
}

AssemblyResult Assembly::Run() {
  RunGuarded(&Assembly::ReadPass1);
  RunGuarded(&Assembly::AssemblePass2);
  try {
    Finish();
  } catch (const std::bad_alloc&) {
    result_.status = kAssemblyError;
    result_.message = "error 16 Out of memory.";
  }
  return result_;
}

// Works out the names without opening anything, so CheckInput can compare them with an input. For
// prog.asm with only the listing on, the one entry is prog.lst.
std::vector<Assembly::PlannedOutput> Assembly::PlannedOutputs() const {
  std::vector<PlannedOutput> outputs;
  if (options_.object)
    outputs.push_back({"object file", OutputFileName(sourceName_, ObjectExtension(options_.objectKind == 'h'))});
  if (options_.listing) outputs.push_back({"listing", OutputFileName(sourceName_, kListingExtension)});
  if (options_.map) outputs.push_back({"debug map", OutputFileName(sourceName_, kMapExtension)});
  return outputs;
}

InputStatus Assembly::CheckInput(const std::string& inputName, AsmError refusal) {
  for (const PlannedOutput& output : PlannedOutputs()) {
    if (!opener_.WouldReplace(output.name, inputName)) continue;
    // The status and later errorText_ hold only a pointer to this text, which is read in Finish,
    // so it has to live in a member and not in a local string.
    errorDetail_ = std::string(output.kind) + " " + output.name;
    return {refusal, errorDetail_.c_str()};
  }
  return {};
}

bool Assembly::RefusedInput() const {
  return error_ == AsmError::kOutputReplacesSource || error_ == AsmError::kIncludeIsOutput;
}

void Assembly::FailAtSkipStart() {
  Fail(AsmError::kConditionNotEnded);
  errorAtSkipStart_ = true;
}

bool Assembly::OpenOutputs() {
  if (options_.object) {
    object_ = opener_.OpenObject(sourceName_, options_.objectKind == 'h');
    if (object_ == nullptr) return FailObject();
  }
  if (options_.map) {
    map_ = opener_.OpenMap(sourceName_);
    if (map_ == nullptr) return FailListing();
  }
  if (options_.listing) {
    listing_ = opener_.OpenListing(sourceName_, options_.cycles);
    if (listing_ == nullptr) return FailListing();
    listing_->SetHeader(header_);  // HEADER acts in pass 1
  }
  return true;
}

// Keeps the first error and ignores later ones. The result is always false, so callers can return
// it directly. The text is not copied and must stay valid until Finish uses it.
bool Assembly::Fail(AsmError error, const char* text) {
  if (error_ == AsmError::kNone) {
    error_ = error;
    errorText_ = text;
    errorInsideMacro_ = state_.line.fromMacro;
  }
  return false;
}

void Assembly::RefreshCounters() {
  progress_.ShowTotalLines(input_.TotalLines());
  progress_.ShowCurrentLine(input_.CurrentLineText());
}

void Assembly::RunPass(int pass) {
  // Both passes begin from the same location and number base, and pass 2 takes the stored sizes
  // from the first one on. The RAM counter is not reset, because RAMLOC acts only in pass 1.
  location_ = kInitialLocation;
  evaluator_.base = 16;
  nextDecision_ = 0;
  // AssembleLine returns false only at the end of the source; a failed line returns true and shows
  // in error_, so both are tested.
  while (error_ == AsmError::kNone && AssembleLine(pass)) {
    if (error_ != AsmError::kNone) break;
    if (progress_.EscPressed()) Fail(AsmError::kAborted);
  }
}

void Assembly::BetweenPasses() {
  input_.StartPass(2);
  if (listing_ != nullptr && !listing_->WriteFirstHeading()) FailListing();
  if (map_ != nullptr && error_ == AsmError::kNone) {
    std::vector<std::string> names(input_.SourceFiles().begin(), input_.SourceFiles().end());
    if (!map_->WriteFileTable(names)) FailListing();
  }
  if (error_ != AsmError::kNone) return;
  progress_.ShowPass(kPass2Caption);
  progress_.ClearLineCounters();
}

// Must run before the action of a row, while location_ is still the start of the line. labelFound
// has to be true again, or one undefined label would also fail later lines.
void Assembly::PrepareEvaluator() {
  evaluator_.location = location_;
  evaluator_.expansionCounter = input_.ExpansionCounter();
  evaluator_.ClearError();
  evaluator_.divideByZero = false;
  evaluator_.labelFound = true;
}

// False at the end of the source.
bool Assembly::AssembleLine(int pass) {
  LineState& s = state_;
  s.row = 0;
  s.macroCall = false;
  s.adjustment = 0;
  s.reserveSkip = 0;
  s.byteCount = 0;
  s.replayed = ReplayedTokens{};
  InputStatus status;
  if (!input_.NextLine(s.line, status)) return false;
  if (input_.TotalLines() % kRefreshEvery == 0) RefreshCounters();
  s.startLocation = location_;
  if (!FailStatus(status)) return true;
  if (pass == 2 && input_.EndsSkippedMacroBody(s.line)) {
    s.fields = {};
    ListPlain();
    return true;
  }
  if (!Tokenise()) return true;
  // The label is defined before the operation runs, so it gets the address where the line starts;
  // EQU and RAMLOC overwrite it afterwards.
  if (pass == 1 && s.fields.hasLabel && !DefineLabel()) return true;
  if (s.fields.hasOperation) {
    // A replayed macro body line knows its row from its first expansion.
    s.row = s.replayed.row >= 0 ? s.replayed.row : LookupOperation(s.pattern);
    // A negative row means none was stored yet. Row 0 is stored as well, so later expansions skip
    // the table search but still look the word up as a macro.
    if (s.line.fromMacro && s.replayed.row < 0) macroTokens_.StoreRow(s.line.macroLine, s.row);
    if (s.row == 0) {
      int macro = 0;
      if (!input_.FindMacro(FixedName::From(s.fields.word), macro))
        return Fail(AsmError::kUnrecognizedOperation), true;
      s.macroCall = true;
      if (!FailStatus(input_.CallMacro(macro, *parameters_, s.line.fromMacro))) return true;
    }
  }
  PrepareEvaluator();
  if (s.row != 0) {
    const OperationEntry& row = OperationRow(s.row);
    if (!(pass == 1 ? RunPass1Action(row) : RunPass2Action(row))) return true;
    // DS puts its count in adjustment in pass 1 and in reserveSkip in pass 2, so a count of 16
    // adds 16 to the row's length either way. The sum wraps at 16 bits.
    location_ = static_cast<uint16_t>(location_ + row.length + s.adjustment + s.reserveSkip);
  } else if (pass == 2 && !ListPlain()) {
    return true;
  }
  if (!CheckMemory()) return true;
  if (pass == 2) WriteMapRecord();
  return true;
}

bool Assembly::Tokenise() {
  LineState& s = state_;
  s.fields = SplitFields{};
  // A macro body line splits the same way in every expansion; only the
  // arguments differ.
  if (input_.SkipsLine(s.line)) {
    parameters_->count = 0;  // a skipped line is no statement
  } else if (s.line.scanned) {
    if (!TakeScan()) return false;
  } else if (!s.line.fromMacro ||
             !macroTokens_.Replay(s.line.macroLine, s.line, s.fields, s.pattern, *parameters_, s.replayed)) {
    if (!SplitAndBuildPattern()) return false;
    // Stored before the arguments are put in below, so the cache keeps the body line itself and a
    // later expansion can fill in its own arguments.
    if (s.line.fromMacro) macroTokens_.Store(s.line.macroLine, s.line, s.fields, s.pattern, *parameters_);
  }
  s.labelLength = s.fields.labelLength;
  if (s.fields.hasLabel) s.label = FixedName::From(s.fields.Label());
  if (s.line.fromMacro)
    return FailStatus(
        input_.SubstituteArguments(s.fields, s.label, s.labelLength, *parameters_, s.replayed.withPercent));
  return true;
}

// The split and pattern made as the line was read.
bool Assembly::TakeScan() {
  LineState& s = state_;
  s.fields = s.line.scan.fields;
  if (!s.fields.hasOperation) return true;
  // Scan errors are raised only here, and Tokenise tests for skipped lines first, so an overlong
  // word in a branch that is not assembled does not end the run.
  if (s.line.scan.wordTooLong) return Fail(AsmError::kOpcodeTooLong);
  return FailPattern(s.line.scan.patternError);
}

bool Assembly::FailPattern(PatternError error) {
  switch (error) {
    case PatternError::kNone: return true;
    case PatternError::kBraceNotFound: return Fail(AsmError::kBraceNotFound);
    case PatternError::kOperandTooLong: return Fail(AsmError::kTooManyCharacters);
  }
  return true;
}

bool Assembly::SplitAndBuildPattern() {
  LineState& s = state_;
  input_.SplitLine(s.line, s.fields);
  // Cleared before the early return: otherwise a line without an operation would still carry the
  // operands of the line before.
  parameters_->count = 0;
  if (!s.fields.hasOperation) return true;
  if (s.fields.word.size() > static_cast<std::size_t>(kNameChars)) return Fail(AsmError::kOpcodeTooLong);
  return FailPattern(BuildPattern(s.fields.word, s.fields.operands, s.pattern, *parameters_));
}

bool Assembly::DefineLabel() {
  // Insert gives a pointer to the stored value, or null for a name already present. The pointer is
  // kept so that EQU and RAMLOC can replace the location just entered.
  uint16_t* value = symbols_.Insert(state_.label, location_);
  if (value == nullptr) return Fail(AsmError::kDuplicateLabel);
  currentSymbol_ = value;
  progress_.ShowLabels(++labelsDefined_);
  return true;
}

bool Assembly::RunPass1Action(const OperationEntry& row) {
  if (!IsInstruction(row.form)) return RunDirective(1, row);
  if (!ChoosesSize(row.form)) return true;
  SizeChoice choice = Pass1Size(row, *parameters_, evaluator_);
  if (evaluator_.divideByZero) return Fail(AsmError::kOperand, kTextDivideByZero);
  // One decision is stored for each size-choosing instruction in source order; pass 2 takes them
  // back by position alone.
  sizeDecisions_.push_back(choice.decision);
  state_.adjustment = choice.adjustment;
  return true;
}

bool Assembly::RunPass2Action(const OperationEntry& row) {
  if (!IsInstruction(row.form)) return RunDirective(2, row) && ListAndEmit(row);
  SizeDecision decision = kSizeLong;
  // Pass 2 reuses the choice of pass 1 instead of making it anew: with more labels known by now
  // the choice could differ, and the labels after it would be off.
  if (ChoosesSize(row.form) && nextDecision_ < sizeDecisions_.size())
    decision = static_cast<SizeDecision>(sizeDecisions_[nextDecision_++]);
  EncodedInstruction encoded = Encode(row, *parameters_, evaluator_, decision);
  if (encoded.errorText != nullptr) return Fail(AsmError::kOperand, encoded.errorText);
  bytes_.clear();  // at most three bytes: no library copy
  for (int i = 0; i < encoded.count; ++i) bytes_.push_back(encoded.bytes[i]);
  state_.byteCount = encoded.count;
  state_.adjustment = encoded.adjustment;
  return ListAndEmit(row);
}

bool Assembly::LineVisible() const {
  if (listing_ == nullptr || !listing_->ListingOn()) return false;
  const LineState& s = state_;
  // A macro call inside a macro body is shown even when the other expansion lines are hidden.
  if (s.line.fromMacro && !options_.macrosShown && !s.macroCall) return false;
  return !s.line.inIncludeFile || options_.includesShown;
}

bool Assembly::ListAndEmit(const OperationEntry& row) {
  // Use this count and not the size of bytes_: a directive without data leaves the previous line's
  // bytes there, while byteCount was reset at the start of the line.
  const int count = state_.byteCount;
  if (LineVisible()) {
    ListedLine listed;
    listed.location = location_;
    listed.bytes = bytes_.data();
    listed.byteCount = count;
    listed.isInstruction = IsInstruction(row.form);
    listed.sourceText = state_.line.Raw();
    listed.sourceHasTab = state_.line.hasTab;
    if (!listing_->ListCodeLine(listed)) return FailListing();
  }
  if (object_ != nullptr) {
    for (int i = 0; i < count; ++i)
      if (!object_->EmitByte(bytes_[static_cast<std::size_t>(i)])) return FailObject();
  }
  // Tested last, so a visible line is already in the listing with its bytes when the message
  // follows it.
  if (!evaluator_.labelFound) return Fail(AsmError::kUndefinedLabel);
  return true;
}

bool Assembly::ListPlain() {
  if (!LineVisible()) return true;
  ListedLine listed;
  listed.location = location_;
  listed.isMacroCall = state_.macroCall;
  listed.sourceText = state_.line.Raw();
  listed.sourceHasTab = state_.line.hasTab;
  return listing_->ListPlainLine(listed) || FailListing();
}

bool Assembly::CheckMemory() {
  if (InMemoryHole(location_)) return Fail(AsmError::kNonexistentMemory);
  // ramCounter_ is the next free address, so with ramEnd_ at 0x00FF it may reach 0x0100 but not
  // 0x0101.
  if (ramCounter_ > ramEnd_ + 1) return Fail(AsmError::kNonexistentRam);
  return true;
}

// Labels, instructions and macro calls of the sources tell the simulator
// where the code came from; expansion lines only when they are listed.
void Assembly::WriteMapRecord() {
  if (map_ == nullptr) return;
  const LineState& s = state_;
  const FormCode form = s.row != 0 ? OperationRow(s.row).form : FormCode::kInherent;
  const bool instruction = s.row != 0 && IsInstruction(form);
  if (!s.fields.hasLabel && !instruction) return;
  if (s.line.fromMacro && !s.macroCall && !options_.macrosShown) return;
  uint32_t value = s.startLocation;
  uint8_t file = static_cast<uint8_t>(input_.LastFileNumber());
  uint16_t line = static_cast<uint16_t>(input_.LastLineNumber());
  // A label without a statement, an EQU and a labelled RAMLOC are symbols
  // with their own value, not code.
  const bool symbolOnly = s.fields.hasLabel &&
                          (!s.fields.hasOperation || (s.row != 0 && (form == FormCode::kEqu || form == FormCode::kRamLoc)));
  if (symbolOnly) {
    uint16_t symbolValue = 0;
    // The table holds the value EQU or RAMLOC gave in pass 1; startLocation would be the code
    // address at that line.
    symbols_.FindSymbol(s.label, symbolValue);
    value = symbolValue;
    file = 0;
    line = 0;
  } else if (s.row != 0 && form == FormCode::kOrg) {
    // The action has already moved location_ to the new origin, while startLocation still holds
    // the address before it.
    value = location_;
  }
  if (!map_->WriteRecord(value, file, line, s.fields.hasLabel ? s.fields.Label() : std::string_view()))
    FailListing();
}

void Assembly::Finish() {
  RefreshCounters();
  // Comes before the error branch because a failed write here becomes an error that the result
  // must carry.
  if (error_ == AsmError::kNone && listing_ != nullptr && listing_->ListingOn() && !symbols_.Empty()) {
    if (!listing_->WriteSymbolTable(symbols_.Ascending())) FailListing();
  }
  if (error_ != AsmError::kNone) {
    result_.status = error_ == AsmError::kAborted ? kAssemblyAborted : kAssemblyError;
    result_.inMainSource = error_ == AsmError::kAborted || input_.LastLineInMain();
    if (errorAtNoLine_) {
      result_.inMainSource = true;
      result_.line = 0;
    } else if (errorAtSkipStart_) {
      result_.inMainSource = input_.SkipStartInMain();
      result_.line = input_.SkipStartLine();
      if (!result_.inMainSource) result_.fileName = input_.SkipStartFileName();
    } else if (result_.inMainSource) {
      result_.line = input_.EditorLineCount();
    } else {
      result_.fileName = input_.LastFileName();
      result_.line = input_.LastLineNumber();
    }
    result_.message = BuildErrorMessage(error_, errorInsideMacro_, errorText_);
    if (listing_ != nullptr && listing_->ListingOn()) listing_->WriteFatalError(result_.message);
  }
  if (object_ != nullptr && !object_->Finish()) result_.warnings.push_back(kObjectCloseWarning);
  bool closed = true;
  // Finish stands on the left of && so that an earlier failure cannot keep the next file from
  // being closed.
  if (listing_ != nullptr) closed = listing_->Finish() && closed;
  if (map_ != nullptr) closed = map_->Finish() && closed;
  if (!closed) result_.warnings.push_back(kListingCloseWarning);
}

}  // namespace tarn
