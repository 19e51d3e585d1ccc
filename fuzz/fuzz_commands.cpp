// A bounded stream of command lines into the simulator's command loop, as
// typed at the prompt (MM, ASM and the single-key questions read theirs
// from it too).
#include <string>

#include "fuzz/sim_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  fuzz::SimSession session(std::string(reinterpret_cast<const char*>(data), size));
  session.Run();
  return 0;
}
