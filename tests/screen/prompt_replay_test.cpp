// What the prompt line shows after keys that replace it (F9, Alt-X: what
// was typed before them goes from the screen as from the line) or break
// into it with a message (the prompt and the typed part come back).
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

TEST_F(PromptReplay, MessageOfTheLogWindowIsFollowedByThePromptLine) {
  Start();
  keyboard.FeedText("A 1");
  keyboard.Feed(F(6));
  keyboard.FeedText((folder.path() / "no_such_folder" / "x.log").string());
  Keys({kEnter});
  EXPECT_TRUE(DebugShows("Cannot open log file"));
  EXPECT_EQ(LastDebugRow(), ">A 1");
  Keys({Key::Char('2'), kEnter});
  EXPECT_EQ(Text(2, 7, 2), "12");
}

}  // namespace
}  // namespace zev::testing
