#include <algorithm>
#include <array>

#include "commands/sim_context.h"

namespace zev {
namespace {

// Stops a user asks for or expects: breakpoints, the write watch, the
// register breakpoints, a key press and STOP.
constexpr std::array<int, 7> kPlannedStops = {4, 5, 22, 41, 46, 47, 48};

}  // namespace

void ReportFailure(SimContext& context, std::string_view text) {
  context.sink.WriteLine(text);
  context.failureSeen = true;
}

bool IsFailureMessage(int n) {
  return n >= 1 && std::find(kPlannedStops.begin(), kPlannedStops.end(), n) == kPlannedStops.end();
}

}  // namespace zev
