#pragma once
// The paged listing: code lines with address, cycles and bytes, plain lines,
// continuation lines for long byte runs, page headings, line breaking at the
// page width, and the symbol table.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/assembly_output.h"
#include "assembler/output_sink.h"
#include "assembler/output_text.h"

namespace tarn {

// The local date and time shown in every page heading.
struct ListingClockTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
};

// "NAME                   Assembled with TARN   mm/dd/yyyy  hh:mm  PAGE ":
// the page number follows it in each heading.
std::string BuildListingTitle(std::string_view sourceFileName, const ListingClockTime& time);

struct ListingSettings {
  std::string title;                      // from BuildListingTitle
  bool cycles = false;                    // show the cycle column
  int tabWidth = 8;                       // the editor's tab width
  std::span<const uint8_t> cycleTable;    // cycles per opcode byte (256 entries)
};

class ListingWriter : public ListingOutput {
 public:
  static constexpr int kDefaultPageLength = 66;
  static constexpr int kDefaultPageWidth = 79;
  // Broken lines continue after this indent. The break looks for a blank
  // in the last nine columns; on a page narrower than the indent + 9 it
  // finds one in the indent itself and a line never ends, so PAGEWIDTH is
  // not taken below kMinPageWidth.
  static constexpr int kContinuationIndent = 29;
  static constexpr int kMinPageWidth = kContinuationIndent + 9;

  ListingWriter(ListingSettings settings, std::unique_ptr<OutputSink> sink);

  bool WriteFirstHeading() override;
  bool ListCodeLine(const ListedLine& line) override;
  bool ListPlainLine(const ListedLine& line) override;
  bool ListText(std::string_view text) override;
  void SetListingOn(bool on) override { listingOn_ = on; }
  bool ListingOn() const override { return listingOn_; }
  void SetPageLength(int lines) override { pageLength_ = lines; }
  void SetPageWidth(int columns) override;
  void SetHeader(std::string_view text) override { header_ = text; }
  void SetSubheader(std::string_view text) override { subheader_ = text; }
  bool ForceNewPage() override;
  void CycleAdderOn() override;
  bool CycleAdderOff() override;
  bool WriteSymbolTable(
      const std::vector<std::pair<std::string, uint16_t>>& symbolsAscending) override;
  bool WriteFatalError(std::string_view message) override;
  bool Finish() override;

  int LineNumber() const { return lineNumber_; }
  uint16_t CycleTotal() const { return cycleTotal_; }

 private:
  // text (kSourceLineBuffer characters) holds the prefix: the address,
  // cycle and byte columns.
  bool ListSourceLine(char* text, std::size_t prefixLength, const ListedLine& line);
  // ListText for a line known to hold no tab when mayHaveTab is false.
  bool ListLine(std::string_view text, bool mayHaveTab);
  bool WriteHeading(bool formFeed);
  bool WriteRaw(std::string_view line);
  bool WriteWithEnd(std::string_view lineAndEnd);  // the line end already in it
  void AppendNumber(std::string& line);            // "  NNNN  ", and the number advances
  // Address, cycle and byte columns, the number and a raw line of 255.
  static constexpr std::size_t kSourceLineBuffer = 320;
  static constexpr std::size_t kSymbolLineBuffer = 64;
  void ExpandTabs(std::string_view text, std::string& out) const;

  ListingSettings settings_;
  std::unique_ptr<OutputSink> sink_;
  int linesOnPage_ = 0;
  int pageLength_ = kDefaultPageLength;
  int pageWidth_ = kDefaultPageWidth;
  int nextPage_ = 2;
  bool newPageForced_ = false;
  bool listingOn_ = true;
  int lineNumber_ = 1;
  CountingDecimal lineNumberText_{4};  // lineNumber_ as listed
  bool cycleAdderOn_ = false;
  uint16_t cycleTotal_ = 0;
  bool failed_ = false;
  bool finished_ = false;
  std::string header_;
  std::string subheader_;
  std::string line_;      // the listed line being built
  std::string expanded_;  // the same after tab expansion
  std::string continued_;  // what is left of it after a break
  std::string heading_;    // the title line with its page number
};

}  // namespace tarn
