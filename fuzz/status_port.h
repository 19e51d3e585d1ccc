// A printer port whose status register reads back the input's bytes in
// turn (then again from the start), and a clock that moves only when asked:
// the pod link and the programming socket are fuzzed through them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/printer_port.h"

namespace fuzz {

class StatusPort final : public plat::PrinterPort {
 public:
  // endless: the invariant broken when the status is read without end.
  StatusPort(const uint8_t* status, std::size_t size, const char* endless)
      : status_(status), size_(size), endless_(endless) {}
  void WriteData(std::uint8_t) override {}
  void WriteControl(std::uint8_t) override {}
  // The writes say nothing here: a clock train (18,000 pairs in a sync)
  // is taken whole.
  void PulseControl(std::uint8_t, std::uint8_t, int) override {}
  std::uint8_t ReadStatus() override {
    if (++reads_ > 20000000) Fail(endless_);
    return size_ == 0 ? 0 : status_[reads_ % size_];
  }

 private:
  const uint8_t* status_;
  std::size_t size_;
  const char* endless_;
  long reads_ = 0;
};

// Time moves only when asked, a millisecond per look.
class StepClock final : public plat::Clock {
 public:
  int64_t NowMs() override { return ++now_; }
  void Delay(int milliseconds) override { now_ += milliseconds; }
  plat::DateTime LocalDateTime() override { return {}; }

 private:
  int64_t now_ = 0;
};

}  // namespace fuzz
