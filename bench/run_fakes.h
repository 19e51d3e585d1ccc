// What the simulator benchmarks put in the machine's hooks and memory.
#pragma once

#include <cstdint>
#include <vector>

#include "simcore/machine.h"
#include "simcore/run_control.h"

namespace bench {

// Ends a free run when the key poll has been asked `limit` times: one poll
// per kFreeRunPollInterval steps.
class StopAfterPolls : public zev::KeyPoll {
 public:
  explicit StopAfterPolls(int limit) : limit(limit) {}
  bool TakeWaitingKey() override { return ++polls >= limit; }
  const int limit;
  int polls = 0;
};

inline void LoadBytes(zev::Machine& machine, std::uint16_t address, const std::vector<std::uint8_t>& bytes) {
  for (std::uint8_t byte : bytes) zev::PokeCell(machine, address++, byte);
}

}  // namespace bench
