// Time for both programs: millisecond delays and the local date and time.
#pragma once

#include <cstdint>

namespace plat {

struct DateTime {
  int year = 1980;
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;     // 0..23
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 0 = Sunday
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a steady clock; only differences mean anything.
  virtual int64_t NowMs() = 0;
  virtual void Delay(int milliseconds) = 0;
  virtual DateTime LocalDateTime() = 0;
};

// The standard clocks of the host.
class SystemClock final : public Clock {
 public:
  int64_t NowMs() override;
  void Delay(int milliseconds) override;
  DateTime LocalDateTime() override;
};

// A clock that moves only when told to: Delay advances it.
class FakeClock final : public Clock {
 public:
  int64_t NowMs() override { return nowMs_; }
  void Delay(int milliseconds) override { nowMs_ += milliseconds; }
  DateTime LocalDateTime() override { return dateTime_; }

  void Advance(int64_t milliseconds) { nowMs_ += milliseconds; }
  void SetDateTime(const DateTime& when) { dateTime_ = when; }

 private:
  int64_t nowMs_ = 0;
  DateTime dateTime_{};
};

}  // namespace plat
