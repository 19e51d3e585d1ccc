// One whole assembly of an arbitrary source. Input: an option byte, then
// the main source, then the INCLUDE files "a.inc", "b.inc" and
// "k1_ports.inc", each after a $01 byte. The object, listing and map are
// written to memory with the real writers.
#include <map>
#include <memory>
#include <string>

#include "assembler/assembler.h"
#include "assembler/listing_writer.h"
#include "assembler/map_writer.h"
#include "assembler/object_writer.h"
#include "assembler/operation_table.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace tarn;

// Appends to a string that belongs to the caller, so the output can still be read after the writer
// owning this sink is gone. The string must outlive the sink.
class StringSink final : public OutputSink {
 public:
  explicit StringSink(std::string& bytes) : bytes_(bytes) {}
  bool Write(std::string_view bytes) override {
    bytes_.append(bytes);
    return true;
  }
  // Overwrites bytes already written and never lengthens the output. With 10 bytes written, a
  // 4-byte patch at offset 6 is accepted and one at 7 is refused with nothing changed.
  bool Patch(std::size_t offset, std::string_view bytes) override {
    if (offset + bytes.size() > bytes_.size()) return false;
    bytes_.replace(offset, bytes.size(), bytes);
    return true;
  }
  bool Close() override { return true; }

 private:
  std::string& bytes_;
};

class MemoryOutputs final : public OutputOpener {
 public:
  std::string object, listing, map;
  // Set when the object is opened, so the end record is later looked for in the format that was
  // really requested.
  bool hex = false;
  bool objectOpened = false;

  std::unique_ptr<ObjectOutput> OpenObject(const std::string&, bool intelHex) override {
    hex = intelHex;
    objectOpened = true;
    return std::make_unique<ObjectWriter>(intelHex ? ObjectKind::IntelHex : ObjectKind::SRecord,
                                          std::make_unique<StringSink>(object));
  }
  std::unique_ptr<ListingOutput> OpenListing(const std::string& name, bool cycles) override {
    ListingSettings settings{BuildListingTitle(name, {}), cycles, 8, CycleTable()};
    return std::make_unique<ListingWriter>(settings, std::make_unique<StringSink>(listing));
  }
  std::unique_ptr<MapOutput> OpenMap(const std::string&) override {
    return std::make_unique<MapWriter>(std::make_unique<StringSink>(map));
  }
};

class MemoryIncludes final : public IncludeOpener {
 public:
  std::map<std::string, std::string> files;
  IncludeOpenResult Open(const std::string& name) override {
    IncludeOpenResult result;
    const auto at = files.find(name);
    if (at == files.end()) return result;  // not found
    result.status = IncludeOpenStatus::kOpened;
    // Each open gets its own copy of the text, so a source may include the same name repeatedly
    // and the map entry stays intact.
    result.file = std::make_unique<TextIncludeFile>(std::string(at->second));
    return result;
  }
};

// True when the last line, ignoring trailing CR and LF, is exactly the end record. The record must
// fill the whole text or follow a newline, so one glued to the tail of another line does not
// count.
bool EndsWithEndRecord(const std::string& object, bool hex) {
  std::string_view text = object;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  const std::string_view end = ObjectEndLine(hex ? ObjectKind::IntelHex : ObjectKind::SRecord);
  // The size test comes first because the subtraction would wrap around on a text shorter than the
  // record.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end &&
         (text.size() == end.size() || text[text.size() - end.size() - 1] == '\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  auto parts = fuzz::SplitInput(data + 1, size - 1, '\x01', 4);
  // Missing parts become empty, so parts[1] to parts[3] can be indexed and all three include names
  // open even when the input holds only a main source.
  parts.resize(4);

  AssemblerOptions options;
  options.objectKind = (flags & 1) ? 'h' : 's';
  options.cycles = (flags & 2) != 0;
  options.macrosShown = (flags & 4) != 0;
  options.includesShown = (flags & 8) != 0;
  // Bits 4 and 5 switch an output off, unlike the bits above that switch something on. A zero byte
  // thus gives kind 's' with listing and map, and 17 gives 'h' with a map but no listing.
  options.listing = (flags & 16) == 0;
  options.map = (flags & 32) == 0;

  MemoryLineSource source(parts[0]);
  MemoryOutputs outputs;
  MemoryIncludes includes;
  includes.files["a.inc"] = parts[1];
  includes.files["b.inc"] = parts[2];
  includes.files["k1_ports.inc"] = parts[3];
  SilentProgress progress;
  const AssemblyResult result = Assemble("/fuzz/main.asm", options, source, outputs, progress, includes);

  // Only the object's ending is examined on success; the listing and map are produced, but their
  // text is not checked.
  if (result.status == kAssemblyOk) {
    fuzz::Check(result.message.empty(), "a success carries a message");
    fuzz::Check(outputs.objectOpened, "a success wrote no object");
    fuzz::Check(EndsWithEndRecord(outputs.object, outputs.hex), "the object does not end in its end record");
  } else {
    fuzz::Check(result.status == kAssemblyError, "an assembly without Esc was aborted");
    fuzz::Check(!result.message.empty(), "a failure without a message");
    fuzz::Check(result.message.find('\n') == std::string::npos, "a failure with more than one message");
    fuzz::Check(result.line >= 0, "a failure on a negative line");
  }
  return 0;
}
