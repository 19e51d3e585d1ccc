// HELP on screen: every line of every built-in topic shows whole on its page.
#include <string>

#include "commands/help_text.h"
#include "screen/screen_commands.h"
#include "screen_fixture.h"

namespace zev::testing {
namespace {

using namespace plat::keys;

// Whether `line` stands somewhere on the screen, whole and on one row.
bool ScreenHasLine(const plat::CellGrid& cells, std::string_view line) {
  for (int row = 1; row <= plat::kScreenRows; ++row)
    if (TextOf(cells, row, 1, plat::kScreenCols).find(line) != std::string::npos) return true;
  return false;
}

class HelpPage : public ScreenFixture {};

TEST_F(HelpPage, EveryTopicLineShowsWhole) {
  Start();
  int number = 0;
  for (const HelpTopic& topic : HelpTopics()) {
    RecordingKeyboard recorder{display};
    recorder.dry = kEsc;
    OpenHelpWindow(Windows(), recorder, std::to_string(++number));
    ASSERT_FALSE(recorder.views.empty()) << topic.title;
    const plat::CellGrid& page = recorder.views.front();
    std::string_view text = topic.text;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      const std::string_view line = text.substr(0, end);
      EXPECT_TRUE(ScreenHasLine(page, line)) << topic.title << ": " << line;
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
  }
}

}  // namespace
}  // namespace zev::testing
