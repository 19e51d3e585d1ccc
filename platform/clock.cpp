/*
 * Reads the host's clocks: a steady one for measuring intervals, which setting the system time
 * does not disturb, and the calendar one for the local date.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace plat {

int64_t SystemClock::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::Delay(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DateTime SystemClock::LocalDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm counts years from 1900 and months from 0.
  return DateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min,         local.tm_sec,     local.tm_wday};
}

}  // namespace plat
