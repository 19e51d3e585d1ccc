// Where the pod's messages land in the text the user reads: the DEBUG
// window on the screen and the headless output, with a prompt (or another
// line) left open when the pod's RESET line drops.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/batch_sink.h"
#include "platform/memory_backend.h"
#include "pod_rig.h"
#include "screen/debug_window.h"

namespace zev::testing {
namespace {

class PodMessages : public ::testing::Test, public PodRig {
 protected:
  // The pod switched on, then its RESET line pulled low and read.
  void ResetDropsAfter(MessageOutput& out, std::string_view open) {
    pod.PodDetect();
    ASSERT_TRUE(pod.PodEnabled());
    machine.hooks.messages = &out;
    out.Write(open);
    plat::SimPodLevels levels;
    levels.reset = false;
    Levels(levels);
    pod.StatusRead();
  }
};

std::vector<std::string> WindowRows(const plat::Screen& screen) {
  std::vector<std::string> rows;
  for (int row = kDebugArea.top; row <= kDebugArea.bottom; ++row) {
    std::string text = screen.TextAt(row, kDebugArea.left, kDebugArea.Width());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty()) rows.push_back(text);
  }
  return rows;
}

TEST_F(PodMessages, ResetLowWhileThePromptWaitsStandsOnALineOfItsOwn) {
  plat::MemoryDisplay display;
  plat::Screen shown(display);
  DebugWindow debug(shown);
  ResetDropsAfter(debug, ">");
  EXPECT_EQ(WindowRows(shown), (std::vector<std::string>{">", std::string(kPodCausedReset)}));
  EXPECT_TRUE(debug.AtLineStart());
}

TEST_F(PodMessages, ResetLowAfterAnOpenHeadlessLineStandsOnALineOfItsOwn) {
  std::ostringstream out;
  BatchSink sink(out);
  ResetDropsAfter(sink, "0200 XX ");
  EXPECT_EQ(out.str(), "0200 XX \n" + std::string(kPodCausedReset) + "\n");
}

TEST_F(PodMessages, ResetLowAtTheStartOfALineAddsNoEmptyLine) {
  std::ostringstream out;
  BatchSink sink(out);
  ResetDropsAfter(sink, "");
  EXPECT_EQ(out.str(), std::string(kPodCausedReset) + "\n");
}

}  // namespace
}  // namespace zev::testing
