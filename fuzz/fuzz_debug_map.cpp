// The debug map loader, then the searches the simulator makes on a loaded
// map, on arbitrary bytes.
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "sourcedebug/debug_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  zev::DebugMap map;
  const zev::MapLoadResult result = map.LoadMap(in);
  if (result.status != zev::MapLoadStatus::Loaded) {
    fuzz::Check(!map.MapLoaded(), "a rejected map counts as loaded");
    return 0;
  }
  fuzz::Check(map.MapLoaded(), "a loaded map does not count as loaded");
  fuzz::Check(map.Modules().Count() <= zev::kMaxModules, "more modules than a map may hold");
  // Every record's name and line back through the searches, a bounded few.
  int looked = 0;
  for (const zev::MapRecord& record : map.Records()) {
    if (++looked > 64) break;
    (void)map.NameForAddress(record.address);
    (void)map.LineForAddress(record.address);
    if (!record.name.empty()) (void)map.AddressForName(record.name);
    fuzz::Check(record.name.size() <= zev::kMaxRecordName, "a record name longer than the map allows");
    (void)map.AddressForLine(record.module, record.line);
  }
  for (int k = 0; k <= map.Modules().Count() + 1; ++k) (void)map.Modules().Name(k);
  (void)map.AddTemporarySymbol("FUZZ", 0x200);
  (void)map.AddressForName("FUZZ");
  return 0;
}
