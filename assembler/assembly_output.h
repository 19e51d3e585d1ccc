#pragma once
// The calls the two-pass driver makes into the object, listing and debug map
// writers. The driver decides what is written and when; the writers decide
// how it looks on disk. Every call that writes returns false when the write
// failed, and the driver turns that into its error message.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarn {

// Object file: S-records or Intel HEX, records of up to 16 bytes.
class ObjectOutput {
 public:
  virtual ~ObjectOutput() = default;
  virtual bool EmitByte(uint8_t value) = 0;            // full record of 16 is written at once
  virtual bool FlushRecord() = 0;                      // writes the pending record, if any
  virtual bool SetAddress(uint16_t address) = 0;       // ORG: flush, then address := new origin
  virtual bool SkipAddress(uint16_t count) = 0;        // DS/RMB: flush, then address += count
  virtual bool Finish() = 0;                           // flush, end record, close
};

// One pass-2 source line as the listing shows it.
struct ListedLine {
  uint16_t location = 0;            // location counter at the start of the line
  const uint8_t* bytes = nullptr;   // the line's output bytes
  int byteCount = 0;
  bool isInstruction = false;       // a machine-instruction row (gets a cycle value)
  bool isMacroCall = false;         // plain line with the " macro   " prefix
  std::string_view sourceText;      // the line as read, or the stored macro body line
  bool sourceHasTab = true;         // false when sourceText is known to hold no tab
};

// Paged listing with its symbol table.
class ListingOutput {
 public:
  virtual ~ListingOutput() = default;
  virtual bool WriteFirstHeading() = 0;                  // start of pass 2
  virtual bool ListCodeLine(const ListedLine& line) = 0; // a line with a known table operation
  virtual bool ListPlainLine(const ListedLine& line) = 0; // any other visible line
  virtual bool ListText(std::string_view text) = 0;      // one logical line of text
  virtual void SetListingOn(bool on) = 0;                // NOLIST / LIST / END
  virtual bool ListingOn() const = 0;
  virtual void SetPageLength(int lines) = 0;
  virtual void SetPageWidth(int columns) = 0;
  virtual void SetHeader(std::string_view text) = 0;     // heading line 2
  virtual void SetSubheader(std::string_view text) = 0;  // heading line 3
  virtual bool ForceNewPage() = 0;                       // PAGE / EJECT: new page + empty line
  virtual void CycleAdderOn() = 0;                       // total := 0, adder on
  virtual bool CycleAdderOff() = 0;                      // writes "TOTAL CYCLES = ..." line
  virtual bool WriteSymbolTable(
      const std::vector<std::pair<std::string, uint16_t>>& symbolsAscending) = 0;
  virtual bool WriteFatalError(std::string_view message) = 0;
  virtual bool Finish() = 0;                             // flush and close
};

// Binary debug map for the simulator.
class MapOutput {
 public:
  virtual ~MapOutput() = default;
  virtual bool WriteFileTable(const std::vector<std::string>& fileNames) = 0;  // pass 1 -> 2
  virtual bool WriteRecord(uint32_t value, uint8_t fileNumber, uint16_t line,
                           std::string_view name) = 0;
  virtual bool Finish() = 0;  // patches the record count at offset 27 and closes
};

// What one assembly writes to; any of the three may be null when its
// setting is off.
struct AssemblyOutputs {
  ObjectOutput* object = nullptr;
  ListingOutput* listing = nullptr;
  MapOutput* map = nullptr;
};

// Creates the writers at the start of an assembly, next to the source:
// the source name with its extension replaced by "s19"/"hex", "lst", "map".
// A null result means the file could not be created.
class OutputOpener {
 public:
  virtual ~OutputOpener() = default;
  virtual std::unique_ptr<ObjectOutput> OpenObject(const std::string& sourceName,
                                                   bool intelHex) = 0;
  virtual std::unique_ptr<ListingOutput> OpenListing(const std::string& sourceName,
                                                     bool cycles) = 0;
  // Writes the 27-byte header at once.
  virtual std::unique_ptr<MapOutput> OpenMap(const std::string& sourceName) = 0;
  // True when writing the output outputName would replace inputName, a file
  // this assembly reads (the main source, an INCLUDE file as opened). The
  // driver asks before it opens any output, so a refusal writes nothing.
  virtual bool WouldReplace(const std::string& outputName, const std::string& inputName) const {
    return outputName == inputName;
  }
};

}  // namespace tarn
