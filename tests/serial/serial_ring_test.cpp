// The receive ring filled from a byte source in memory, as the driver fills
// it from the device: the runs around the ring's end, a full ring, nothing
// waiting, and a device error that ends the reading.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "serial/serial_driver.h"

namespace serial {
namespace {

struct FillCase {
  const char* name;
  int ringSize;
  int startAt;          // head and tail of the empty ring
  std::string waiting;  // what the device holds
  int failAtCall;       // the read that fails with EIO, -1 none
  int count;            // bytes in the ring after the fill
  int tail;
  std::vector<std::size_t> asked;  // the max of each read, in turn
  int error;
};

const FillCase kFills[] = {
    {"fewer than the room", 10, 0, "abcd", -1, 4, 4, {10}, 0},
    {"wraps at the end", 10, 7, "abcdefgh", -1, 8, 5, {3, 7}, 0},
    {"stops when full", 10, 4, "abcdefghijklmno", -1, 10, 4, {6, 4}, 0},
    {"exactly to the end", 10, 6, "abcd", -1, 4, 0, {4, 6}, 0},
    {"nothing waits", 10, 3, "", -1, 0, 3, {7}, 0},
    {"the device fails", 10, 0, "abc", 0, 0, 0, {10}, EIO},
    {"fails after a run", 10, 8, "abcdef", 1, 2, 0, {2, 8}, EIO},
};

class FillRingTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillRingTest, TakesWhatTheDeviceHolds) {
  const FillCase& c = GetParam();
  Ring ring;
  ASSERT_TRUE(AllocateRing(ring, c.ringSize));
  ring.head = ring.tail = c.startAt;
  std::string waiting = c.waiting;
  std::vector<std::size_t> asked;
  const ByteSource source = [&](uint8_t* buffer, std::size_t max) -> long {
    if (static_cast<int>(asked.size()) == c.failAtCall) {
      asked.push_back(max);
      errno = EIO;
      return -1;
    }
    asked.push_back(max);
    const std::size_t n = std::min(max, waiting.size());
    waiting.copy(reinterpret_cast<char*>(buffer), n);
    waiting.erase(0, n);
    return static_cast<long>(n);
  };
  int error = 0;
  FillRing(ring, source, error);
  EXPECT_EQ(ring.count, c.count);
  EXPECT_EQ(ring.tail, c.tail);
  EXPECT_EQ(asked, c.asked);
  EXPECT_EQ(error, c.error);

  // A failed device is not read again.
  const std::size_t calls = asked.size();
  FillRing(ring, source, error);
  if (c.error != 0) {
    EXPECT_EQ(asked.size(), calls);
  }

  std::string taken;
  while (ring.count > 0) taken.push_back(static_cast<char>(TakeFromRing(ring)));
  const std::string fed = c.waiting.substr(0, c.waiting.size() - waiting.size());
  EXPECT_EQ(taken, fed) << "the bytes come out in the order they came";
}

INSTANTIATE_TEST_SUITE_P(Fills, FillRingTest, ::testing::ValuesIn(kFills),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) if (ch == ' ') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace serial
