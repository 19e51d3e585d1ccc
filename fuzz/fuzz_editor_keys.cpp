// A key sequence into the editor with its file, block, marker and search
// commands, on the memory screen (see editor_key_replay.h for the input).
#include "fuzz/editor_key_replay.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 2048) return 0;
  const std::string fault = fuzz::ReplayKeys(data, size);
  if (!fault.empty()) fuzz::Fail(fault.c_str());
  return 0;
}
