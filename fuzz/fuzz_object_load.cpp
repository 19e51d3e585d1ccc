// The S19 and Intel HEX loaders on the same bytes. A load only writes below
// the load limit, and the record that stops a load leaves no trace.
#include <array>
#include <sstream>
#include <string>

#include "commands/object_files.h"
#include "fuzz/fuzz_support.h"

namespace {

class RecordingTarget final : public zev::ObjectTarget {
 public:
  std::array<int, zev::kLoadLimit> cells{};
  int pokes = 0;
  void Poke(uint16_t address, uint8_t byte) override {
    fuzz::Check(address < zev::kLoadLimit, "a byte poked past the load limit");
    cells[address] = byte + 1;
    ++pokes;
  }
};

void CheckResult(const zev::ObjectLoadResult& result, const RecordingTarget& target) {
  if (result.stop == zev::LoadStop::None) {
    fuzz::Check(result.stopLine == 0, "a whole load names a stopping line");
  } else {
    fuzz::Check(result.stopLine >= 1, "a stopped load without its line");
    if (result.stop == zev::LoadStop::BadRecord) (void)zev::BadRecordMessage(result.stopLine);
  }
  fuzz::Check(result.records >= 0 && (result.records > 0 || target.pokes == 0),
              "bytes loaded without a loaded record");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::istringstream in(bytes);
    RecordingTarget target;
    CheckResult(zev::LoadSRecords(in, target), target);
  }
  {
    std::istringstream in(bytes);
    RecordingTarget target;
    CheckResult(zev::LoadIntelHex(in, target), target);
  }
  return 0;
}
