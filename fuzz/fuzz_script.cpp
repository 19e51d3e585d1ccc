// A script file held in memory run by the command loop: its lines, WAIT and
// the runs it resumes, with no keyboard line at all.
#include <memory>
#include <sstream>
#include <string>

#include "commands/object_services.h"
#include "fuzz/sim_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  fuzz::SimSession session("");
  auto script = std::make_unique<std::istringstream>(std::string(reinterpret_cast<const char*>(data), size));
  zev::Services(session.context).script.Open(std::move(script));
  session.Run();
  return 0;
}
