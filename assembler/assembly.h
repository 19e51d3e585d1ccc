#pragma once
// The state of one assembly run: both passes over the source, the location
// and RAM counters, the memory map checks, the directives and the outputs.
// Everything it takes is released with it.

#include <memory>
#include <string>
#include <vector>

#include "assembler/assembler.h"
#include "assembler/assembly_errors.h"
#include "assembler/expressions.h"
#include "assembler/instruction_encoder.h"
#include "assembler/token_cache.h"
#include "assembler/operation_table.h"
#include "assembler/pattern_builder.h"
#include "assembler/source_input.h"
#include "assembler/symbol_table.h"

namespace tarn {

// The 68HC705K1 memory map.
inline constexpr uint16_t kInitialLocation = 0x0200;
inline constexpr uint16_t kTopOfMemory = 0x03FF;
inline constexpr uint16_t kRamStart = 0x00E0;
inline constexpr uint16_t kRamEnd = 0x00FF;

class Assembly {
 public:
  Assembly(std::string sourceName, const AssemblerOptions& options, LineSource& lineSource,
           OutputOpener& opener, AssemblyProgress& progress, IncludeOpener& includes);
  AssemblyResult Run();

 private:
  // One line and what it produced.
  struct LineState {
    SourceLine line;
    SplitFields fields;
    FixedName label;
    int labelLength = 0;
    FixedName pattern;
    int row = 0;  // operation table row, 0 when none
    ReplayedTokens replayed;  // for a macro body line replayed from its first expansion
    bool macroCall = false;
    int adjustment = 0;
    uint16_t reserveSkip = 0;  // DS/RMB in pass 2
    uint16_t startLocation = 0;
    int byteCount = 0;
  };

  struct PlannedOutput {
    std::string_view kind;  // as the refusal names it
    std::string name;
  };
  std::vector<PlannedOutput> PlannedOutputs() const;
  // The refusal when an output would replace inputName.
  InputStatus CheckInput(const std::string& inputName, AsmError refusal);
  bool RefusedInput() const;
  void FailAtSkipStart();
  bool OpenOutputs();
  void RunGuarded(void (Assembly::*step)());
  void ReadPass1();
  void AssemblePass2();
  void RunPass(int pass);
  void BetweenPasses();
  void Finish();

  bool AssembleLine(int pass);
  bool Tokenise();
  bool TakeScan();
  bool SplitAndBuildPattern();
  bool FailPattern(PatternError error);
  bool DefineLabel();
  bool RunPass1Action(const OperationEntry& row);
  bool RunPass2Action(const OperationEntry& row);
  bool RunDirective(int pass, const OperationEntry& row);
  bool EvaluateFirst(bool pass1Directive);
  void PrepareEvaluator();

  // Directive actions (directives.cpp), one per pass where the directive
  // does something.
  using Action = bool (Assembly::*)(const OperationEntry& row);
  struct DirectiveActions {
    FormCode form;
    Action pass1;
    Action pass2;
  };
  static const DirectiveActions kDirectiveActions[];
  bool OrgPass1(const OperationEntry& row);
  bool OrgPass2(const OperationEntry& row);
  bool EquPass1(const OperationEntry& row);
  bool SizeData(const OperationEntry& row);
  bool EmitData(const OperationEntry& row);
  bool ReservePass1(const OperationEntry& row);
  bool ReservePass2(const OperationEntry& row);
  bool SetBase(const OperationEntry& row);
  bool RamStart(const OperationEntry& row);
  bool RamEnd(const OperationEntry& row);
  bool RamLoc(const OperationEntry& row);
  bool CycleAdderOn(const OperationEntry& row);
  bool CycleAdderOff(const OperationEntry& row);
  bool ListOn(const OperationEntry& row);
  bool ListOff(const OperationEntry& row);
  bool NewPage(const OperationEntry& row);
  bool PageLength(const OperationEntry& row);
  bool PageWidth(const OperationEntry& row);
  bool Header(const OperationEntry& row);
  bool Subheader(const OperationEntry& row);
  bool SetTrue(const OperationEntry& row);
  bool SetFalse(const OperationEntry& row);
  bool If(const OperationEntry& row);
  bool IfNot(const OperationEntry& row);
  bool ElseIf(const OperationEntry& row);
  bool EndIf(const OperationEntry& row);
  bool Include(const OperationEntry& row);
  bool MacroPass1(const OperationEntry& row);
  bool MacroPass2(const OperationEntry& row);
  bool MacroEnd(const OperationEntry& row);
  bool ListAndEmit(const OperationEntry& row);
  bool ListPlain();
  bool LineVisible() const;
  void WriteMapRecord();
  bool CheckMemory();
  void RefreshCounters();

  bool Fail(AsmError error, const char* text = nullptr);
  bool FailStatus(const InputStatus& status) { return status.Ok() || Fail(status.error, status.text); }
  bool FailListing() { return Fail(AsmError::kListingWrite); }
  bool FailObject() { return Fail(AsmError::kObjectWrite); }

  std::string sourceName_;
  AssemblerOptions options_;
  OutputOpener& opener_;
  AssemblyProgress& progress_;

  std::unique_ptr<ObjectOutput> object_;
  std::unique_ptr<ListingOutput> listing_;
  std::unique_ptr<MapOutput> map_;

  SymbolTable symbols_;
  OperandEvaluator evaluator_;
  SourceInput input_;
  TokenCache macroTokens_;  // by stored body line
  std::unique_ptr<ParameterList> parameters_;  // the 40 operand slots
  std::vector<uint8_t> sizeDecisions_;
  std::size_t nextDecision_ = 0;
  std::vector<uint8_t> bytes_;  // output of the current line

  uint16_t location_ = kInitialLocation;
  unsigned ramCounter_ = kRamStart;
  unsigned ramEnd_ = kRamEnd;
  uint16_t* currentSymbol_ = nullptr;
  std::string header_;  // HEADER text, for the listing opened after pass 1
  long labelsDefined_ = 0;
  LineState state_;

  AsmError error_ = AsmError::kNone;
  const char* errorText_ = nullptr;
  std::string errorDetail_;  // the text errorText_ points to, when built here
  bool errorInsideMacro_ = false;
  bool errorAtSkipStart_ = false;
  bool sourceChecked_ = false;
  bool errorAtNoLine_ = false;  // reported on line 0: an output could not be created  // no output replaces the main source  // reported where conditional skipping began
  AssemblyResult result_;
};

}  // namespace tarn
