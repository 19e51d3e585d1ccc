/*
 * Keeps the split of a macro body line as offsets into its normalised text, with the operand texts
 * of all lines in one shared string. Store records a line, StoreRow adds its table row once that
 * is found, and Replay rebuilds the views over the line it is given.
 */
#include "assembler/token_cache.h"

namespace tarn {

namespace {

std::string_view At(const SourceLine& line, uint16_t at, uint16_t length) {
  return std::string_view(line.normal + at, length);
}

}  // namespace

bool TokenCache::Replay(std::size_t index, const SourceLine& line, SplitFields& fields, FixedName& pattern,
                        ParameterList& parameters, ReplayedTokens& replayed) const {
  // A miss leaves every output as it was, so the caller can go on to scan the line.
  if (index >= entries_.size() || !entries_[index].valid) return false;
  const Entry& entry = entries_[index];
  fields.hasLabel = entry.hasLabel;
  fields.label = At(line, entry.label.at, entry.label.length);
  fields.labelLength = entry.label.length;
  fields.hasOperation = entry.hasOperation;
  fields.word = At(line, entry.word.at, entry.word.length);
  fields.operands = At(line, entry.operands.at, entry.operands.length);
  pattern = entry.pattern;
  replayed.row = entry.row;
  replayed.withPercent = entry.withPercent;
  parameters.count = entry.parameterCount;
  for (int k = 0; k < entry.parameterCount; ++k) {
    const TextSpan& text = parameters_[entry.firstParameter + static_cast<std::size_t>(k)];
    parameters.slots[k].Assign(std::string_view(texts_).substr(text.at, text.length));
  }
  return true;
}

void TokenCache::Store(std::size_t index, const SourceLine& line, const SplitFields& fields,
                       const FixedName& pattern, const ParameterList& parameters) {
  // Lines skipped over by the resize stay invalid, and Replay reports them as not stored.
  if (index >= entries_.size()) entries_.resize(index + 1);
  auto span = [&line](std::string_view view) {
    // An empty view need not point into line.normal, so its offset is not computed.
    if (view.empty()) return Span{};
    return Span{static_cast<uint16_t>(view.data() - line.normal), static_cast<uint16_t>(view.size())};
  };
  Entry& entry = entries_[index];
  entry.hasLabel = fields.hasLabel;
  entry.label = span(fields.label);
  entry.hasOperation = fields.hasOperation;
  entry.word = span(fields.word);
  entry.operands = span(fields.operands);
  entry.pattern = pattern;
  entry.firstParameter = parameters_.size();
  entry.parameterCount = parameters.count;
  entry.row = -1;
  entry.withPercent = 0;
  for (int k = 0; k < parameters.count; ++k) {
    const std::string_view text = parameters.slots[k].View();
    // Operands "$E0" and "%2" set bit 1 only, giving withPercent 2.
    if (text.find('%') != std::string_view::npos) entry.withPercent |= uint64_t{1} << k;
    // The offset is taken before the append, and is an offset because appending can move the
    // string's buffer.
    parameters_.push_back({static_cast<uint32_t>(texts_.size()), static_cast<uint16_t>(text.size())});
    texts_.append(text);
  }
  entry.valid = true;
}

void TokenCache::StoreRow(std::size_t index, int row) {
  if (index < entries_.size() && entries_[index].valid) entries_[index].row = row;
}

}  // namespace tarn
