// The directives: what each one does in pass 1 and in pass 2.

#include <algorithm>
#include <array>

#include "assembler/assembly.h"
#include "assembler/operand_texts.h"

namespace tarn {
namespace {

constexpr char kOpenMark = '"';
constexpr char kCloseMark = '\'';

// Strips the marks only when both are there; a lone opening mark comes back unchanged. The result
// points into the text passed in, so it lives no longer than that.
std::string_view Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == kOpenMark && text.back() == kCloseMark)
    return text.substr(1, text.size() - 2);
  return text;
}

// Only a string gives an operand more than one byte or word, and only a
// division can end the assembly in pass 1; other operands need no value.
bool NeedsValueToSize(std::string_view operand) {
  if (!operand.empty() && operand.front() == kOpenMark) return true;
  // A match anywhere is enough. A needless one only costs an evaluation, whereas a missed one
  // would hide a division by zero until pass 2.
  for (char c : operand)
    if (c == '/' || c == '%') return true;
  return false;
}

}  // namespace

// A null action means the directive does nothing in that pass. EQU and the RAM directives act in
// pass 1 alone, since their values stay; conditions and INCLUDE act in both because the source is
// read twice.
const Assembly::DirectiveActions Assembly::kDirectiveActions[] = {
    {FormCode::kOrg, &Assembly::OrgPass1, &Assembly::OrgPass2},
    {FormCode::kEqu, &Assembly::EquPass1, nullptr},
    {FormCode::kDefineBytes, &Assembly::SizeData, &Assembly::EmitData},
    {FormCode::kDefineWords, &Assembly::SizeData, &Assembly::EmitData},
    {FormCode::kReserve, &Assembly::ReservePass1, &Assembly::ReservePass2},
    {FormCode::kBase, &Assembly::SetBase, &Assembly::SetBase},
    {FormCode::kRamStart, &Assembly::RamStart, nullptr},
    {FormCode::kRamEnd, &Assembly::RamEnd, nullptr},
    {FormCode::kRamLoc, &Assembly::RamLoc, nullptr},
    {FormCode::kCycleAdderOn, nullptr, &Assembly::CycleAdderOn},
    {FormCode::kCycleAdderOff, nullptr, &Assembly::CycleAdderOff},
    {FormCode::kList, nullptr, &Assembly::ListOn},
    {FormCode::kEnd, nullptr, &Assembly::ListOn},
    {FormCode::kNoList, nullptr, &Assembly::ListOff},
    {FormCode::kPage, nullptr, &Assembly::NewPage},
    {FormCode::kPageLength, nullptr, &Assembly::PageLength},
    {FormCode::kPageWidth, nullptr, &Assembly::PageWidth},
    {FormCode::kHeader, &Assembly::Header, nullptr},
    {FormCode::kSubheader, nullptr, &Assembly::Subheader},
    {FormCode::kSet, &Assembly::SetTrue, nullptr},
    {FormCode::kSetNot, &Assembly::SetFalse, nullptr},
    {FormCode::kIf, &Assembly::If, &Assembly::If},
    {FormCode::kIfNot, &Assembly::IfNot, &Assembly::IfNot},
    {FormCode::kElseIf, &Assembly::ElseIf, &Assembly::ElseIf},
    {FormCode::kEndIf, &Assembly::EndIf, &Assembly::EndIf},
    {FormCode::kInclude, &Assembly::Include, &Assembly::Include},
    {FormCode::kMacro, &Assembly::MacroPass1, &Assembly::MacroPass2},
    {FormCode::kMacroEnd, nullptr, &Assembly::MacroEnd},
};

bool Assembly::RunDirective(int pass, const OperationEntry& row) {
  // The table by form, made once.
  static const auto kByForm = [] {
    // The array ends at kSubheader, so that must stay the highest directive form: a row with a
    // higher one would index past the end.
    std::array<const DirectiveActions*, static_cast<std::size_t>(FormCode::kSubheader) + 1> byForm{};
    for (const auto& actions : kDirectiveActions) byForm[static_cast<std::size_t>(actions.form)] = &actions;
    return byForm;
  }();
  const DirectiveActions* actions = kByForm[static_cast<std::size_t>(row.form)];
  if (actions == nullptr) return true;
  Action action = pass == 1 ? actions->pass1 : actions->pass2;
  return action == nullptr || (this->*action)(row);
}

// Operand 1 as a value. Pass-1 directives that fix addresses cannot wait
// for a forward reference: their failure text is "parameter value unknown.".
bool Assembly::EvaluateFirst(bool pass1Directive) {
  if (parameters_->count < 1) evaluator_.error = true;
  else evaluator_.EvaluateOperand(parameters_->slots[0]);
  if (!evaluator_.error) return true;
  const char* text = evaluator_.errorText;
  // Division by zero keeps its own text even in pass 1, since labels defined later are not the
  // cause.
  if (pass1Directive && !evaluator_.divideByZero) text = kTextValueUnknown;
  return Fail(AsmError::kOperand, text);
}

bool Assembly::OrgPass1(const OperationEntry&) {
  if (!EvaluateFirst(true)) return false;
  // Later labels are counted from here, which is why the operand must be known in pass 1.
  location_ = evaluator_.value;
  return true;
}

bool Assembly::OrgPass2(const OperationEntry&) {
  if (!EvaluateFirst(false)) return false;
  location_ = evaluator_.value;
  return object_ == nullptr || object_->SetAddress(location_) || FailObject();
}

bool Assembly::EquPass1(const OperationEntry&) {
  // DefineLabel has just entered the label with the current location, say 0x0200; an operand worth
  // 5 turns that into 5. Without a label this pointer is left from an earlier line, hence the
  // hasLabel test.
  uint16_t* symbol = currentSymbol_;
  if (!EvaluateFirst(true)) return false;
  // Only the line's own label takes the value; without one nothing changes.
  if (state_.fields.hasLabel && symbol != nullptr) *symbol = evaluator_.value;
  return true;
}

// Pass 1 sizes each operand on its own: one that cannot be evaluated yet
// counts as one byte (DB) or one word (DW).
bool Assembly::SizeData(const OperationEntry& row) {
  const bool words = row.form == FormCode::kDefineWords;
  int length = 0;
  for (int k = 0; k < parameters_->count; ++k) {
    if (!NeedsValueToSize(parameters_->slots[k].View())) {
      length += words ? 2 : 1;
      continue;
    }
    evaluator_.ClearError();
    bool known = evaluator_.EvaluateOperand(parameters_->slots[k]);
    if (evaluator_.divideByZero) return Fail(AsmError::kOperand, kTextDivideByZero);
    int chars = known ? evaluator_.stringLength : 0;
    // DW rounds a string up to whole words: 3 characters give (3 + 1) / 2 * 2 = 4 bytes, while DB
    // counts 3. EmitData has to produce the same numbers, and does so by adding a zero byte.
    if (chars > 0) length += words ? (chars + 1) / 2 * 2 : chars;
    else length += words ? 2 : 1;
  }
  // An operand that could not be sized is no error in pass 1; pass 2 evaluates it again and
  // reports it if it still fails.
  evaluator_.ClearError();
  state_.adjustment = length;
  return true;
}

bool Assembly::EmitData(const OperationEntry& row) {
  const bool words = row.form == FormCode::kDefineWords;
  bytes_.clear();
  for (int k = 0; k < parameters_->count; ++k) {
    if (!evaluator_.EvaluateOperand(parameters_->slots[k]))
      return Fail(AsmError::kOperand, evaluator_.errorText);
    if (evaluator_.stringLength > 0) {
      bytes_.insert(bytes_.end(), evaluator_.chars, evaluator_.chars + evaluator_.stringLength);
      if (words && evaluator_.stringLength % 2 != 0) bytes_.push_back(0);
    } else {
      // High byte first: 0x1234 gives 12 34 for DW, while DB keeps only the low byte 34.
      if (words) bytes_.push_back(static_cast<uint8_t>(evaluator_.value >> 8));
      bytes_.push_back(static_cast<uint8_t>(evaluator_.value));
    }
  }
  state_.byteCount = static_cast<int>(bytes_.size());
  state_.adjustment = state_.byteCount;
  return true;
}

bool Assembly::ReservePass1(const OperationEntry&) {
  if (!EvaluateFirst(true)) return false;
  state_.adjustment = evaluator_.value;
  return true;
}

bool Assembly::ReservePass2(const OperationEntry&) {
  if (!EvaluateFirst(false)) return false;
  // The gap has no bytes of its own, so byteCount stays 0 and the object file moves its address
  // ahead without data.
  state_.reserveSkip = evaluator_.value;
  return object_ == nullptr || object_->SkipAddress(evaluator_.value) || FailObject();
}

bool Assembly::SetBase(const OperationEntry&) {
  if (!EvaluateFirst(false)) return false;
  // Only the low byte counts, so 0x0110 is accepted as 16. The operand is evaluated while the old
  // base is still in force.
  int base = evaluator_.value & 0xFF;
  if (base != 2 && base != 8 && base != 10 && base != 16)
    return Fail(AsmError::kOperand, kTextBadBase);
  evaluator_.base = base;
  return true;
}

bool Assembly::RamStart(const OperationEntry&) {
  if (!EvaluateFirst(true)) return false;
  ramCounter_ = evaluator_.value;
  return true;
}

bool Assembly::RamEnd(const OperationEntry&) {
  if (!EvaluateFirst(true)) return false;
  ramEnd_ = evaluator_.value;
  return true;
}

bool Assembly::RamLoc(const OperationEntry&) {
  uint16_t* symbol = currentSymbol_;
  unsigned size = 1;
  if (parameters_->count > 0) {
    if (!EvaluateFirst(true)) return false;
    size = evaluator_.value;
  }
  // The label gets the address before the counter moves: from 0x00E0 a size of 4 gives the label
  // 0x00E0 and leaves 0x00E4. An unlabelled line still takes its space.
  if (state_.fields.hasLabel && symbol != nullptr) *symbol = static_cast<uint16_t>(ramCounter_);
  ramCounter_ = (ramCounter_ + size) & 0xFFFF;
  return true;
}

bool Assembly::CycleAdderOn(const OperationEntry&) {
  if (listing_ != nullptr) listing_->CycleAdderOn();
  return true;
}

bool Assembly::CycleAdderOff(const OperationEntry&) {
  // The total is written before the line of this directive is listed, because ListAndEmit runs
  // after the action.
  return listing_ == nullptr || listing_->CycleAdderOff() || FailListing();
}

bool Assembly::ListOn(const OperationEntry&) {
  // END uses this too, so after a NOLIST the symbol table can still be written, as Finish asks
  // ListingOn first.
  if (listing_ != nullptr) listing_->SetListingOn(true);
  return true;
}

bool Assembly::ListOff(const OperationEntry&) {
  if (listing_ != nullptr) listing_->SetListingOn(false);
  return true;
}

bool Assembly::NewPage(const OperationEntry&) {
  if (listing_ == nullptr || !listing_->ListingOn()) return true;
  // Unlike LineVisible this does not look at macro lines, so a PAGE in an expansion works even
  // when its line is hidden.
  if (state_.line.inIncludeFile && !options_.includesShown) return true;
  return listing_->ForceNewPage() || FailListing();
}

bool Assembly::PageLength(const OperationEntry&) {
  if (!EvaluateFirst(false)) return false;
  if (listing_ != nullptr) listing_->SetPageLength(evaluator_.value);
  return true;
}

bool Assembly::PageWidth(const OperationEntry&) {
  if (!EvaluateFirst(false)) return false;
  if (listing_ != nullptr) listing_->SetPageWidth(evaluator_.value);
  return true;
}

bool Assembly::Header(const OperationEntry&) {
  // The listing is opened after pass 1 and its first heading comes before the lines of pass 2, so
  // the text is copied here and OpenOutputs hands it over. The last HEADER with an operand wins.
  if (options_.listing && parameters_->count > 0) header_ = Unquoted(parameters_->slots[0].View());
  return true;
}

bool Assembly::Subheader(const OperationEntry&) {
  if (listing_ != nullptr && parameters_->count > 0)
    listing_->SetSubheader(Unquoted(parameters_->slots[0].View()));
  return true;
}

bool Assembly::SetTrue(const OperationEntry&) {
  return FailStatus(input_.SetVariable(parameters_->slots[0], true));
}

bool Assembly::SetFalse(const OperationEntry&) {
  return FailStatus(input_.SetVariable(parameters_->slots[0], false));
}

bool Assembly::If(const OperationEntry&) {
  // The second argument reverses the test; IFNOT passes true.
  return FailStatus(input_.TestVariable(parameters_->slots[0], false));
}

bool Assembly::IfNot(const OperationEntry&) {
  return FailStatus(input_.TestVariable(parameters_->slots[0], true));
}

bool Assembly::ElseIf(const OperationEntry&) {
  input_.ElseIf();
  return true;
}

bool Assembly::EndIf(const OperationEntry&) {
  input_.EndIf();
  return true;
}

bool Assembly::Include(const OperationEntry&) {
  const std::string_view operand = parameters_->slots[0].View();
  const std::string_view field = state_.fields.operands;
  // The operand's offset in the line leads to the same span in the text as written: a field at 9
  // with the operand at 2 gives 11. If it is not found, an empty view is passed.
  const std::size_t inField = field.find(operand);
  const std::string_view written =
      inField == std::string_view::npos
          ? std::string_view()
          : WrittenText(state_.line, static_cast<std::size_t>(field.data() - state_.line.normal) + inField,
                        operand.size());
  // The check gets the name of the file as opened. A match with an output name becomes an error
  // that keeps AssemblePass2 from opening any output over it.
  return FailStatus(input_.IncludeFileNamed(operand, written, [this](const std::string& opened) {
    return CheckInput(opened, AsmError::kIncludeIsOutput);
  }));
}

bool Assembly::MacroPass1(const OperationEntry&) {
  return FailStatus(input_.DefineMacro(*parameters_, state_.line.fromMacro));
}

bool Assembly::MacroPass2(const OperationEntry&) {
  // Pass 1 has dealt with the definition, so the body lines are passed over here until MacroEnd
  // clears the flag.
  input_.SetSkipMacroBody(true);
  return true;
}

bool Assembly::MacroEnd(const OperationEntry&) {
  input_.SetSkipMacroBody(false);
  return true;
}

}  // namespace tarn
