/*
 * Reads a command line key by key, doing its own echo. ReadLine takes keys from WaitForKey until
 * Enter or an extended key that supplies a whole line; the private Enter then stores the line for
 * F9 and trims it for the caller. The prompt screen is optional, and F9 and Alt-X work without it.
 */
#include "commands/prompt_line.h"

#include "platform/keys.h"

namespace zev {
namespace {

constexpr int kWaitSliceMs = 10;
constexpr plat::Key kDelete = plat::Key::Char(127);

std::string BlankFilled(std::string line) {
  line.resize(kCommandLineWidth, ' ');
  return line;
}

std::string WithoutTrailingBlanks(std::string line) {
  // For an all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
  // is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

PromptLineInput::PromptLineInput(plat::Keyboard& keyboard, MessageSink& sink,
                                 PromptScreen* screen)
    : keyboard_(keyboard), sink_(sink), screen_(screen), repeat_(79, ' ') {}

plat::Key PromptLineInput::WaitForKey() {
  while (!keyboard_.KeyPressed()) {
    if (screen_ != nullptr) {
      screen_->WhileWaiting();
      if (screen_->AtLineStart()) sink_.Write(">");
    }
    // The wait is cut into 10 ms slices so that the screen's idle work runs again between them.
    keyboard_.WaitForKey(kWaitSliceMs);
  }
  return keyboard_.ReadKey();
}

// The line is kept blank-filled for F9 and handed on without the filling.
void PromptLineInput::Enter(std::string& line) {
  repeat_ = BlankFilled(line);
  sink_.WriteLine("");
  line = WithoutTrailingBlanks(line);
}

bool PromptLineInput::ReadLine(std::string& line) {
  line.clear();
  sink_.Write(">");
  for (;;) {
    const plat::Key key = WaitForKey();
    if (key == plat::keys::kEnter) break;
    if (key == plat::keys::kBackspace || key == plat::keys::kDel || key == kDelete) {
      if (!line.empty()) {
        line.pop_back();
        sink_.Write("\b \b");
      }
      continue;
    }
    if (key.Extended()) {
      std::optional<std::string> typed;
      if (key == plat::keys::F(9))
        typed = repeat_;
      else if (key == plat::keys::Alt('X'))
        typed = "exit";
      else if (screen_ != nullptr)
        typed = screen_->OnExtendedKey(key);
      // An extended key that yields no text leaves the line as typed so far.
      if (!typed) continue;
      // The replayed or typed line replaces what was typed so far, on the
      // screen as in the line.
      for (std::size_t i = 0; i < line.size(); ++i) sink_.Write("\b \b");
      line = WithoutTrailingBlanks(typed->substr(0, kCommandLineWidth));
      sink_.Write(line);
      break;
    }
    // Control characters and keys past the line width are dropped without echo, which keeps screen
    // and line in step.
    if (key.code < 32 || static_cast<int>(line.size()) >= kCommandLineWidth) continue;
    line += static_cast<char>(key.code);
    sink_.Write(std::string(1, static_cast<char>(key.code)));
  }
  Enter(line);
  return true;
}

int PromptLineInput::ReadKey() {
  const plat::Key key = keyboard_.ReadKey();
  return key.Extended() ? 0 : key.code;
}

}  // namespace zev
