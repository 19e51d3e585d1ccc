#include "assembler/listing_writer.h"

#include <algorithm>
#include <cstring>

#include "assembler/output_text.h"

namespace tarn {

namespace {

constexpr std::string_view kTitleBanner = "   Assembled with TARN   ";
constexpr int kTitleNameWidth = 20;
constexpr int kBytesPerLine = 4;
constexpr int kHeadingLines = 5;
constexpr std::string_view kPlainPrefix = "              ";  // address and byte columns
constexpr std::string_view kCycleBlank = "     ";
constexpr std::string_view kFatalBanner = " ***** FATAL ERROR ***** ASSEMBLY ABORTED *****";

char* PutBytes(char* out, const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) out = PutHex(out, bytes[i], 2);
  return out;
}

bool HasTab(std::string_view text) { return text.find('\t') != std::string_view::npos; }

// An empty view may have no data at all (an empty INCLUDE file's line).
char* PutText(char* out, std::string_view text) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

std::string BuildListingTitle(std::string_view sourceFileName, const ListingClockTime& time) {
  std::string title(sourceFileName);
  if (title.size() < kTitleNameWidth) title.resize(kTitleNameWidth, ' ');
  title += kTitleBanner;
  AppendDecimal(title, static_cast<unsigned long>(time.month), 2, '0');
  title += '/';
  AppendDecimal(title, static_cast<unsigned long>(time.day), 2, '0');
  title += '/';
  AppendDecimal(title, static_cast<unsigned long>(time.year), 4, '0');
  title += "  ";
  AppendDecimal(title, static_cast<unsigned long>(time.hour), 2, '0');
  title += ':';
  AppendDecimal(title, static_cast<unsigned long>(time.minute), 2, '0');
  title += "  PAGE ";
  return title;
}

ListingWriter::ListingWriter(ListingSettings settings, std::unique_ptr<OutputSink> sink)
    : settings_(std::move(settings)), sink_(std::move(sink)) {
  if (settings_.tabWidth < 1) settings_.tabWidth = 1;
}

void ListingWriter::SetPageWidth(int columns) { pageWidth_ = std::max(columns, kMinPageWidth); }

bool ListingWriter::WriteRaw(std::string_view line) {
  if (finished_ || failed_) return false;
  if (sink_->Write(line) && sink_->Write(kLineEnd)) return true;
  failed_ = true;
  return false;
}

bool ListingWriter::WriteWithEnd(std::string_view lineAndEnd) {
  if (finished_ || failed_) return false;
  if (sink_->Write(lineAndEnd)) return true;
  failed_ = true;
  return false;
}

bool ListingWriter::WriteHeading(bool formFeed) {
  std::string& title = heading_;  // kept from page to page
  title.assign(settings_.title);
  if (formFeed) {
    AppendDecimal(title, static_cast<unsigned long>(nextPage_));
    ++nextPage_;
  } else {
    title += '1';
  }
  const bool ok = WriteRaw(formFeed ? "\f" : "") && WriteRaw(title) && WriteRaw(header_) &&
                  WriteRaw(subheader_) && WriteRaw("");
  linesOnPage_ = kHeadingLines;
  newPageForced_ = false;
  return ok;
}

bool ListingWriter::WriteFirstHeading() {
  if (!listingOn_) return true;
  return WriteHeading(false);
}

void ListingWriter::ExpandTabs(std::string_view text, std::string& out) const {
  out.clear();
  const std::size_t tab = static_cast<std::size_t>(settings_.tabWidth);
  for (std::size_t at = text.find('\t'); at != std::string_view::npos; at = text.find('\t')) {
    out.append(text.substr(0, at));
    out.append(tab - out.size() % tab, ' ');
    text.remove_prefix(at + 1);
  }
  out.append(text);
}

bool ListingWriter::ListText(std::string_view text) { return ListLine(text, true); }

bool ListingWriter::ListLine(std::string_view text, bool mayHaveTab) {
  if (!listingOn_) return true;
  const std::size_t width = static_cast<std::size_t>(pageWidth_);
  // Most lines have no tab and fit the page: written as they are.
  if (text.size() <= width && (!mayHaveTab || text.find('\t') == std::string_view::npos)) {
    if (linesOnPage_ >= pageLength_ - 3 || newPageForced_) {
      if (!WriteHeading(true)) return false;
    }
    ++linesOnPage_;
    return WriteRaw(text);
  }
  // The rest of the line moves between two buffers kept for every line.
  ExpandTabs(text, expanded_);
  while (true) {
    if (linesOnPage_ >= pageLength_ - 3 || newPageForced_) {
      if (!WriteHeading(true)) return false;
    }
    if (expanded_.size() <= width) {
      ++linesOnPage_;
      return WriteRaw(expanded_);
    }
    // Cut after the rightmost space among the last nine columns of the
    // page, or hard at the page width.
    std::size_t cut = width;
    for (std::size_t p = width; p + 8 >= width && p >= 1; --p) {
      if (expanded_[p - 1] == ' ') {
        cut = p;
        break;
      }
    }
    ++linesOnPage_;
    if (!WriteRaw(std::string_view(expanded_).substr(0, cut))) return false;
    // The continuation: indented, and pushed right to end at the page
    // width when it is shorter.
    const std::size_t restLength = expanded_.size() - cut + kContinuationIndent;
    const std::size_t indent = kContinuationIndent + (restLength < width ? width - restLength : 0);
    continued_.assign(indent, ' ');
    continued_.append(expanded_, cut);
    expanded_.swap(continued_);
  }
}

// prefix: the address, cycle and byte columns; then "  NNNN  " and the
// source text.
bool ListingWriter::ListSourceLine(char* text, std::size_t prefixLength, const ListedLine& listed) {
  const std::string_view source = listed.sourceText;
  // Lines marked with '.' stay out of the listing and keep their number.
  if (!source.empty() && source.front() == '.') return true;
  // Under NOLIST a line is not listed, so it takes no number either.
  if (!listingOn_) return true;
  // The line is built in place after its prefix, with its line end, so
  // that a line with no tab that fits the page goes to the file in one
  // write.
  // From line 10000 on the number takes more than its four columns.
  const std::string_view number = lineNumberText_.Text(static_cast<unsigned long>(lineNumber_));
  const std::size_t length = prefixLength + 4 + number.size() + source.size();
  if (length + kLineEnd.size() > kSourceLineBuffer) {
    line_.assign(text, prefixLength);
    AppendNumber(line_);
    line_.append(source);
    return ListLine(line_, true);
  }
  char* out = PutText(text + prefixLength, "  ");
  out = PutText(out, number);
  out = PutText(out, "  ");
  ++lineNumber_;
  out = PutText(out, source);
  if (listed.sourceHasTab || length > static_cast<std::size_t>(pageWidth_)) return ListLine(std::string_view(text, length), true);
  if (linesOnPage_ >= pageLength_ - 3 || newPageForced_) {
    if (!WriteHeading(true)) return false;
  }
  ++linesOnPage_;
  PutText(out, kLineEnd);
  return WriteWithEnd(std::string_view(text, length + kLineEnd.size()));
}

void ListingWriter::AppendNumber(std::string& line) {
  line += "  ";
  AppendDecimal(line, static_cast<unsigned long>(lineNumber_), 4);
  line += "  ";
  ++lineNumber_;
}

bool ListingWriter::ListCodeLine(const ListedLine& line) {
  if (!listingOn_) return true;
  char head[kSourceLineBuffer];  // the columns, then the source line after them
  char* out = head;
  *out++ = ' ';
  out = PutHex(out, line.location, 4);
  *out++ = ' ';
  if (settings_.cycles) {
    if (line.byteCount > 0 && line.isInstruction) {
      const uint8_t opcode = line.bytes[0];
      const uint8_t cycles = opcode < settings_.cycleTable.size() ? settings_.cycleTable[opcode] : 0;
      *out++ = '[';
      out = PutDecimal(out, cycles, 2, '0');
      out = PutText(out, "] ");
      if (cycleAdderOn_) cycleTotal_ = static_cast<uint16_t>(cycleTotal_ + cycles);
    } else {
      out = PutText(out, kCycleBlank);
    }
  }
  // A '.' line is left out with its continuation lines, but its cycles
  // still count in the adder: the code runs whether it is listed or not.
  if (!line.sourceText.empty() && line.sourceText.front() == '.') return true;
  const int shown = std::min(line.byteCount, kBytesPerLine);
  out = PutBytes(out, line.bytes, shown);
  for (int i = shown; i < kBytesPerLine; ++i) out = PutText(out, "  ");
  if (!ListSourceLine(head, static_cast<std::size_t>(out - head), line)) return false;
  for (int first = kBytesPerLine; first < line.byteCount; first += kBytesPerLine) {
    out = head;
    for (int i = settings_.cycles ? 11 : 6; i > 0; --i) *out++ = ' ';
    out = PutBytes(out, line.bytes + first, std::min(kBytesPerLine, line.byteCount - first));
    *out++ = ' ';
    if (!ListLine(std::string_view(head, static_cast<std::size_t>(out - head)), false)) return false;
  }
  return true;
}

bool ListingWriter::ListPlainLine(const ListedLine& line) {
  char head[kSourceLineBuffer];  // the columns, then the source line after them
  char* out = head;
  if (line.isMacroCall) {
    *out++ = ' ';
    out = PutHex(out, line.location, 4);
    out = PutText(out, " macro   ");
  } else {
    out = PutText(out, kPlainPrefix);
  }
  if (settings_.cycles) out = PutText(out, kCycleBlank);
  return ListSourceLine(head, static_cast<std::size_t>(out - head), line);
}

bool ListingWriter::ForceNewPage() {
  if (!listingOn_) return true;
  newPageForced_ = true;
  return ListText("");
}

void ListingWriter::CycleAdderOn() {
  cycleAdderOn_ = true;
  cycleTotal_ = 0;
}

bool ListingWriter::CycleAdderOff() {
  cycleAdderOn_ = false;
  line_ = "TOTAL CYCLES = ";
  AppendDecimal(line_, cycleTotal_);
  line_ += " decimal";
  return ListText(line_);
}

bool ListingWriter::WriteSymbolTable(
    const std::vector<std::pair<std::string, uint16_t>>& symbolsAscending) {
  if (!listingOn_ || symbolsAscending.empty()) return true;
  if (!ListText("") || !ListText(" Symbol Table ") || !ListText("")) return false;
  for (const auto& [name, value] : symbolsAscending) {
    // The name padded to 16, a blank and the value, built in place.
    char text[kSymbolLineBuffer];
    if (name.size() + 6 > sizeof text) {
      line_ = name;
      line_ += ' ';
      AppendHex(line_, value, 4);
      if (!ListText(line_)) return false;
      continue;
    }
    char* out = PutText(text, name);
    while (out < text + 16) *out++ = ' ';
    *out++ = ' ';
    out = PutHex(out, value, 4);
    if (!ListLine(std::string_view(text, static_cast<std::size_t>(out - text)), HasTab(name))) return false;
  }
  return true;
}

bool ListingWriter::WriteFatalError(std::string_view message) {
  if (!listingOn_) return true;
  return ListText(kFatalBanner) && ListText(message);
}

bool ListingWriter::Finish() {
  if (finished_) return !failed_;
  finished_ = true;
  const bool closed = sink_->Close();
  return closed && !failed_;
}

}  // namespace tarn
