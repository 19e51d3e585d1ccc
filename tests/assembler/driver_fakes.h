/*
 * Replaces the driver's surroundings with fakes that write into plain log structs. The opener owns
 * the logs and hands out writers that hold references to them, so a test can still read what was
 * written after the writers are gone; the opener must therefore outlive them. AsmRun joins opener,
 * includes, progress and options, runs the driver once on a text and keeps the result. Nothing
 * clears the logs between runs, so a second Assemble on one AsmRun would add to the first one's
 * bytes and records.
 */
#pragma once
// In-memory stand-ins for the writers, the INCLUDE folder and the assemble
// window, recording what the driver asked of them.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "assembler/assembler.h"

namespace tarn::testing {

struct ObjectLog {
  std::vector<std::pair<uint16_t, uint8_t>> bytes;  // address, value
  std::vector<uint16_t> recordStarts;               // address of each flushed record
  bool finished = false;
  // A negative value turns the failure off. With 3, three bytes are stored and the fourth call
  // returns false.
  int failAfterBytes = -1;  // EmitByte fails from this byte on
};

class FakeObject final : public ObjectOutput {
 public:
  explicit FakeObject(ObjectLog& log) : log_(log) {}
  bool EmitByte(uint8_t value) override {
    if (log_.failAfterBytes >= 0 && static_cast<int>(log_.bytes.size()) >= log_.failAfterBytes) return false;
    // The start is logged when the first byte of a record arrives, so a flush with nothing pending
    // leaves no entry.
    if (pending_ == 0) log_.recordStarts.push_back(address_);
    // address_ stays at the start of the open record until the flush, hence the sum. From 0x0200
    // the sixteenth byte lands on 0x020F, and the flush then moves address_ to 0x0210.
    log_.bytes.emplace_back(static_cast<uint16_t>(address_ + pending_), value);
    if (++pending_ == 16) FlushRecord();
    return true;
  }
  bool FlushRecord() override {
    address_ = static_cast<uint16_t>(address_ + pending_);
    pending_ = 0;
    return true;
  }
  // The flush has to come first: with three bytes pending, a move to 0x0300 would otherwise put
  // the next byte at 0x0303.
  bool SetAddress(uint16_t address) override {
    FlushRecord();
    address_ = address;
    return true;
  }
  // Counts from the end of the pending bytes: two bytes at 0x0200 and a skip of 4 lead to 0x0206.
  // The cast wraps past 0xFFFF.
  bool SkipAddress(uint16_t count) override {
    FlushRecord();
    address_ = static_cast<uint16_t>(address_ + count);
    return true;
  }
  bool Finish() override {
    FlushRecord();
    log_.finished = true;
    return true;
  }

 private:
  ObjectLog& log_;
  uint16_t address_ = 0x0200;
  int pending_ = 0;
};

// Owns its bytes and text, so an entry stays valid after the driver has reused or dropped the line
// it came from.
struct ListedCode {
  uint16_t location;
  std::vector<uint8_t> bytes;
  bool isInstruction;
  bool isMacroCall;
  std::string source;
};

struct ListingLog {
  std::vector<ListedCode> code;   // ListCodeLine
  std::vector<ListedCode> plain;  // ListPlainLine
  std::vector<std::string> events;  // every call in order, briefly
  std::vector<std::pair<std::string, uint16_t>> symbols;
  std::string fatal;
  std::string header, subheader;
  int pageLength = 66;
  bool finished = false;
};

class FakeListing final : public ListingOutput {
 public:
  explicit FakeListing(ListingLog& log) : log_(log) {}
  bool WriteFirstHeading() override { return Note("heading"); }
  bool ListCodeLine(const ListedLine& line) override {
    log_.code.push_back(Copy(line));
    return Note("code " + std::string(line.sourceText));
  }
  bool ListPlainLine(const ListedLine& line) override {
    log_.plain.push_back(Copy(line));
    return Note("plain " + std::string(line.sourceText));
  }
  bool ListText(std::string_view text) override { return Note("text " + std::string(text)); }
  // The flag is only logged and handed back through ListingOn. It filters nothing here, so a line
  // sent while the listing is off is still recorded.
  void SetListingOn(bool on) override {
    on_ = on;
    Note(on ? "list on" : "list off");
  }
  bool ListingOn() const override { return on_; }
  // Page length and headers keep just their latest value and add no event.
  void SetPageLength(int lines) override { log_.pageLength = lines; }
  void SetPageWidth(int) override {}
  void SetHeader(std::string_view text) override { log_.header = text; }
  void SetSubheader(std::string_view text) override { log_.subheader = text; }
  bool ForceNewPage() override { return Note("new page"); }
  void CycleAdderOn() override { Note("adder on"); }
  bool CycleAdderOff() override { return Note("adder off"); }
  bool WriteSymbolTable(const std::vector<std::pair<std::string, uint16_t>>& symbols) override {
    log_.symbols = symbols;
    return Note("symbols");
  }
  bool WriteFatalError(std::string_view message) override {
    log_.fatal = message;
    return Note("fatal");
  }
  bool Finish() override {
    log_.finished = true;
    return true;
  }

 private:
  static ListedCode Copy(const ListedLine& line) {
    return {line.location, std::vector<uint8_t>(line.bytes, line.bytes + line.byteCount),
            line.isInstruction, line.isMacroCall, std::string(line.sourceText)};
  }
  // Returns true so that a caller can log and report success in one expression.
  bool Note(std::string text) {
    log_.events.push_back(std::move(text));
    return true;
  }
  ListingLog& log_;
  bool on_ = true;
};

// The defaulted comparison covers all four fields, which lets tests compare whole vectors of
// records.
struct MapRecord {
  uint32_t value;
  int file;
  int line;
  std::string name;
  bool operator==(const MapRecord&) const = default;
};

struct MapLog {
  std::vector<std::string> files;
  bool fileTableWritten = false;
  std::vector<MapRecord> records;
  bool finished = false;
};

class FakeMap final : public MapOutput {
 public:
  explicit FakeMap(MapLog& log) : log_(log) {}
  bool WriteFileTable(const std::vector<std::string>& names) override {
    log_.files = names;
    log_.fileTableWritten = true;
    return true;
  }
  bool WriteRecord(uint32_t value, uint8_t file, uint16_t line, std::string_view name) override {
    log_.records.push_back({value, file, line, std::string(name)});
    return true;
  }
  bool Finish() override {
    log_.finished = true;
    return true;
  }

 private:
  MapLog& log_;
};

class FakeOpener final : public OutputOpener {
 public:
  ObjectLog object;
  ListingLog listing;
  MapLog map;
  bool intelHex = false;
  bool refuseObject = false;
  int opens = 0;
  // Inputs that are the same file as an output: input name -> output name.
  std::map<std::string, std::string> sameFiles;

  // The count rises before the refusal, so a refused object still counts as an attempt to open
  // one.
  std::unique_ptr<ObjectOutput> OpenObject(const std::string&, bool hex) override {
    ++opens;
    intelHex = hex;
    if (refuseObject) return nullptr;
    return std::make_unique<FakeObject>(object);
  }
  std::unique_ptr<ListingOutput> OpenListing(const std::string&, bool) override {
    ++opens;
    return std::make_unique<FakeListing>(listing);
  }
  std::unique_ptr<MapOutput> OpenMap(const std::string&) override {
    ++opens;
    return std::make_unique<FakeMap>(map);
  }
  // Names are compared as exact text. With sameFiles["inc"] set to "/w/P.lst", the input "inc"
  // collides with that listing although the two names differ.
  bool WouldReplace(const std::string& output, const std::string& input) const override {
    auto at = sameFiles.find(input);
    return output == input || (at != sameFiles.end() && at->second == output);
  }

  // Drops the addresses, so a gap left by a change of address does not show; object.bytes has
  // them.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> values;
    for (const auto& [address, value] : object.bytes) values.push_back(value);
    return values;
  }
};

// INCLUDE files served from memory.
class MemoryIncludes final : public IncludeOpener {
 public:
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
  std::set<std::string> unreadable;
  std::vector<std::string> opened;

  IncludeOpenResult Open(const std::string& name) override;
};

class RecordingProgress final : public AssemblyProgress {
 public:
  std::vector<std::string> passes;
  std::vector<std::string> fileNames;
  long labels = 0;
  long totalLines = 0;
  // Negative means never. With 2, the first two polls return false, the third and later ones true;
  // with 0 the very first poll reports Esc.
  long linesBeforeEsc = -1;  // Esc is "pressed" after this many polls
  long polls = 0;

  void ShowPass(std::string_view caption) override { passes.emplace_back(caption); }
  void ShowLabels(long count) override { labels = count; }
  void ShowTotalLines(long count) override { totalLines = count; }
  void ShowCurrentLine(std::string_view) override {}
  void ShowFileName(std::string_view text) override { fileNames.emplace_back(text); }
  bool EscPressed() override { return linesBeforeEsc >= 0 && ++polls > linesBeforeEsc; }
};

// One assembly of text as the main source "TEST.ASM".
struct AsmRun {
  FakeOpener outputs;
  MemoryIncludes includes;
  RecordingProgress progress;
  AssemblerOptions options;
  AssemblyResult result;

  std::string sourceName = "/work/TEST.ASM";

  // The reference points at the result member: it lives as long as this AsmRun and changes with
  // the next call. The call below is qualified because a plain Assemble would name this method.
  const AssemblyResult& Assemble(std::string_view text) {
    MemoryLineSource source(text);
    result = tarn::Assemble(sourceName, options, source, outputs, progress, includes);
    return result;
  }
  std::vector<uint8_t> Bytes() const { return outputs.Bytes(); }
};

}  // namespace tarn::testing
