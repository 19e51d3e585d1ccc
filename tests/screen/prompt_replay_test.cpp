// F9 and Alt-X end the prompt line with a line of their own: what was typed
// before them goes from the screen as it goes from the line.
#include <algorithm>

#include "screen_fixture.h"

namespace zev::testing {
namespace {

using plat::Key;
using namespace plat::keys;

class PromptReplay : public ScreenFixture {};

TEST(PromptReplayKeys, ReplacedLineLeavesNoTypedCharacters) {
  struct {
    Key key;
    const char* shown;
  } cases[] = {
      {F(9), ">A 5"},
      {Alt('X'), ">exit"},
  };
  for (const auto& c : cases) {
    ScreenRig rig;  // a fresh session per key
    rig.Start();
    rig.Type({"A 5"});
    rig.keyboard.FeedText("xyz");
    rig.Keys({c.key});
    const std::vector<std::string> rows = rig.DebugRows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(c.shown)), rows.end())
        << plat::KeyName(c.key);
    EXPECT_FALSE(rig.DebugShows("xyz")) << plat::KeyName(c.key);
  }
}

TEST_F(PromptReplay, TypedLineWrappedOntoTheNextRowIsWipedWhole) {
  Start();
  Type({"A 5"});
  // 79 characters after the prompt: the last one stands on the next row.
  keyboard.FeedText(std::string(79, 'q'));
  Keys({F(9)});
  EXPECT_FALSE(DebugShows("q"));
  EXPECT_TRUE(DebugShows(">A 5"));
}

}  // namespace
}  // namespace zev::testing
