#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/memory_backend.h"

namespace plat {
namespace {

TEST(AltLineTimer, ShowsForTwoSecondsAfterEachAltKey) {
  AltLineTimer alt;
  EXPECT_FALSE(alt.Held(0));
  alt.NoteKey(Key::Char('x'), 100);
  alt.NoteKey(keys::F(3), 100);
  EXPECT_FALSE(alt.Held(100));
  for (Key key : {keys::Alt('X'), keys::AltF(3), keys::kAltUp, keys::Alt('1')}) {
    AltLineTimer fresh;
    fresh.NoteKey(key, 1000);
    EXPECT_TRUE(fresh.Held(1000)) << KeyName(key);
    EXPECT_TRUE(fresh.Held(2999)) << KeyName(key);
    EXPECT_FALSE(fresh.Held(3000)) << KeyName(key);
  }
  alt.NoteKey(keys::Alt('B'), 5000);
  alt.NoteKey(keys::Alt('P'), 6500);  // a second Alt key starts the time again
  EXPECT_TRUE(alt.Held(8000));
}

TEST(PollGate, PollsAfterManyInstructionsOrAfterTenMilliseconds) {
  FakeClock clock;
  PollGate gate(clock);
  int polls = 0;
  for (int i = 0; i < PollGate::kInstructions * 3; ++i) polls += gate.Due() ? 1 : 0;
  EXPECT_EQ(polls, 3);

  gate.Reset();
  int calls = 0;
  bool due = false;
  clock.Advance(PollGate::kIntervalMs);
  while (!due && calls < PollGate::kInstructions) {
    due = gate.Due();
    ++calls;
  }
  EXPECT_TRUE(due);
  EXPECT_LT(calls, PollGate::kInstructions);  // the clock, not the count, asked for it
}

TEST(PollGate, SlowStepsStillPollEveryTenMilliseconds) {
  // Steps that redraw the screen each take a millisecond or more.
  for (int stepMs : {1, 3, 20}) {
    FakeClock clock;
    PollGate gate(clock);
    for (int i = 0; i < 300; ++i) {  // the first strides find the pace
      clock.Advance(stepMs);
      gate.Due();
    }
    int64_t lastPollMs = clock.NowMs();
    // Then a poll comes at most a step after the 10 ms are up.
    int64_t gapAfterSettling = 0;
    for (int i = 0; i < 500; ++i) {
      clock.Advance(stepMs);
      if (gate.Due()) {
        gapAfterSettling = std::max(gapAfterSettling, clock.NowMs() - lastPollMs);
        lastPollMs = clock.NowMs();
      }
    }
    EXPECT_GT(gapAfterSettling, 0) << stepMs;
    EXPECT_LE(gapAfterSettling, PollGate::kIntervalMs + stepMs) << stepMs;
  }
}

TEST(MemoryKeyboard, PushedKeysComeFirstAndAnEmptyQueueGivesEsc) {
  MemoryKeyboard keyboard;
  keyboard.FeedText("ab");
  keyboard.PushKey(keys::F(3));
  EXPECT_TRUE(keyboard.KeyPressed());
  EXPECT_EQ(keyboard.ReadKey(), keys::F(3));
  EXPECT_EQ(keyboard.ReadKey(), Key::Char('a'));
  EXPECT_EQ(keyboard.ReadKey(), Key::Char('b'));
  EXPECT_FALSE(keyboard.KeyPressed());
  EXPECT_EQ(keyboard.ReadKey(), keys::kEsc);
  EXPECT_EQ(keyboard.ReadsPastEnd(), 1);
}

}  // namespace
}  // namespace plat
