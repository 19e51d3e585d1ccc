// Output that comes while the prompt waits for a key (the pod asking for
// attention: "POD CAUSED RESET" and the reset's register line) ends the
// prompt's row; the prompt comes back below it with what was typed, and the
// line goes on.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/memory_backend.h"
#include "screen/debug_window.h"
#include "screen/prompt_input.h"
#include "textui/key_wait.h"

namespace zev::testing {
namespace {

// Keys with pauses between them: a pause is one wait that finds no key, in
// which the program's idle work runs.
struct Pause {};
using Step = std::variant<plat::Key, Pause>;

class PausingKeyboard final : public plat::Keyboard {
 public:
  explicit PausingKeyboard(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}
  bool KeyPressed() override { return !steps_.empty() && std::holds_alternative<plat::Key>(steps_.front()); }
  plat::Key ReadKey() override {
    const plat::Key key = std::get<plat::Key>(steps_.front());
    steps_.pop_front();
    return key;
  }
  bool WaitForKey(int) override {
    if (KeyPressed()) return true;
    if (!steps_.empty()) steps_.pop_front();
    return false;
  }
  void PushKey(plat::Key key) override { steps_.push_front(key); }
  bool AltHeld() override { return false; }
  bool MoreKeysMayCome() const override { return !steps_.empty(); }

 private:
  std::deque<Step> steps_;
};

std::vector<Step> Typed(const std::string& text) {
  std::vector<Step> steps;
  for (char c : text) steps.emplace_back(plat::Key::Char(static_cast<std::uint8_t>(c)));
  return steps;
}

std::vector<Step> Joined(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> steps;
  for (const auto& part : parts) steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}

struct Case {
  const char* name;
  std::vector<Step> steps;
  // Written by the first pause's idle work, on lines of their own as the
  // pod writes its reset message.
  std::vector<std::string> idleLines;
  std::vector<std::string> rows;       // the DEBUG window's rows with text
  std::string line;                    // the command line read
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class PromptAfterOutput : public ::testing::TestWithParam<Case> {};

TEST_P(PromptAfterOutput, ShowsThePromptAgainOnlyAfterOutput) {
  const Case& c = GetParam();
  plat::MemoryDisplay display;
  plat::Screen screen(display);
  DebugWindow debug(screen);
  PausingKeyboard keys(c.steps);
  tui::KeyWaiter waiter(keys, &screen);
  bool done = false;
  waiter.SetIdleWork([&] {
    if (done) return;
    done = true;
    if (!c.idleLines.empty()) debug.EndOpenLine();
    for (const std::string& text : c.idleLines) debug.WriteLine(text);
  });
  PromptInput prompt(waiter, debug);
  std::string line;
  ASSERT_TRUE(prompt.ReadLine(line));
  std::vector<std::string> rows;
  for (int row = kDebugArea.top; row <= kDebugArea.bottom; ++row) {
    std::string text = screen.TextAt(row, kDebugArea.left, kDebugArea.Width());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (!text.empty()) rows.push_back(text);
  }
  EXPECT_EQ(rows, c.rows);
  EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), c.line);
}

const std::string kWide(78, 'W');  // with ">" one character more than a row holds

INSTANTIATE_TEST_SUITE_P(
    Cases, PromptAfterOutput,
    ::testing::Values(
        Case{"ResetWhileTyping",
             Joined({Typed("MD"), {Pause{}}, Typed(" 0"), {plat::keys::kEnter}}),
             {"POD CAUSED RESET", "PC=XXXX A=XX X=XX SP=FF CCR=01000 IRQ=1"},
             {">MD", "POD CAUSED RESET", "PC=XXXX A=XX X=XX SP=FF CCR=01000 IRQ=1", ">MD 0"},
             "MD 0"},
        Case{"ResetBeforeTyping",
             Joined({{Pause{}}, Typed("ST"), {plat::keys::kEnter}}),
             {"POD CAUSED RESET"},
             {">", "POD CAUSED RESET", ">ST"},
             "ST"},
        // Backspace back to the first column of a wrapped line is no output.
        Case{"QuietPauseAtTheStartOfAWrappedRow",
             Joined({Typed(kWide), {plat::keys::kBackspace, Pause{}, plat::keys::kEnter}}),
             {},
             {">" + kWide.substr(1)},
             kWide.substr(1)}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zev::testing
