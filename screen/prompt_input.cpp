/*
 * Builds command lines from single keys at the ">" prompt and echoes them in the DEBUG window.
 * ReadLine is the loop: WaitKey fetches a key, FunctionKey deals with the extended ones, and
 * EndLine hands over the result and keeps it for F9. The unfinished line lives in typed_ and
 * promptShown_, so a call that runs out of input can be taken up by the next one. Output that
 * arrives during typing is noticed by comparing the window's count of ended lines with
 * promptLines_.
 */
#include "screen/prompt_input.h"

#include "screen/browse_modes.h"

namespace zev {
namespace {

using plat::Key;
namespace keys = plat::keys;

std::string WithoutTrailingBlanks(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// The lambda goes along with the wait, so the prompt and the Alt line can be brought up to date
// before a key arrives. Without an attached screen only the prompt is looked after.
bool PromptInput::WaitKey(Key& key, bool atPrompt) {
  const auto altLine = [this, atPrompt] {
    if (atPrompt && debug_.LinesEnded() != promptLines_) PromptAgainAfterOutput(typed_);
    if (screen_ == nullptr) return;
    if (SourceWindow* source = screen_->Source()) source->PollAltLine(keyboard_.AltHeld());
  };
  const std::optional<Key> got = keyboard_.Wait(altLine, endWhenIdle_);
  if (!got) return false;
  key = *got;
  return true;
}

void PromptInput::PromptAgainAfterOutput(const std::string& typed) {
  // In the middle of a row either the prompt still stands or output is unfinished. promptLines_
  // then stays as it was, so a later check can try again.
  if (!debug_.AtLineStart()) return;
  debug_.Write(">" + typed);
  promptLines_ = debug_.LinesEnded();
}

void PromptInput::EndLine(std::string& line, const std::string& typed) {
  promptShown_ = false;
  // typed refers to typed_ when ReadLine calls, so the line must be copied out before typed_ is
  // cleared.
  line = typed.substr(0, kCommandLineWidth);
  typed_.clear();
  repeat_.text = line;
  // Padded with blanks to the full width; F9 strips them again, along with blanks typed at the end
  // of the line.
  repeat_.text.resize(kCommandLineWidth, ' ');
  debug_.WriteLine("");
}

bool PromptInput::FunctionKey(Key key, std::string& typed) {
  if (key == keys::F(9) || key == keys::Alt('X')) {
    // The replayed line replaces what was typed before the key, on the
    // screen as in the line.
    for (std::size_t i = 0; i < typed.size(); ++i) debug_.EraseLastChar();
    typed = key == keys::F(9) ? WithoutTrailingBlanks(repeat_.text) : std::string("exit");
    debug_.Write(typed);
    return true;
  }
  // F9 and Alt-X are handled above because they need no screen.
  if (screen_ == nullptr) return false;
  const plat::CursorState cursor = screen_->Screen().Cursor();
  if (key == keys::F(2)) {
    CodeBrowse(*screen_, keyboard_);
  } else if (key == keys::F(3)) {
    MemoryBrowse(*screen_, keyboard_);
  } else if (key == keys::F(4)) {
    PersonalityEditor(*screen_, keyboard_);
  } else if (key == keys::F(7)) {
    TraceBrowse(*screen_, keyboard_);
  } else if (key == keys::F(10)) {
    OpenHelpWindow(*screen_, "");
  } else if (key == keys::F(5) || key == keys::F(6)) {
    OpenFileOrLogWindow(*screen_, keyboard_, key);
  } else if (SourceWindow* source = screen_->Source();
             source == nullptr || (!source->HandleAltKey(key) && !source->HandleKey(key))) {
    return false;
  }
  // A message of the window ends the prompt line: prompt again, with the
  // characters typed so far.
  PromptAgainAfterOutput(typed);
  plat::Screen& s = screen_->Screen();
  if (cursor.visible) s.ShowCursor();
  debug_.PlaceCursor();
  return false;
}

bool PromptInput::ReadLine(std::string& line) {
  if (!promptShown_) {
    debug_.Write(">");
    promptLines_ = debug_.LinesEnded();
  }
  promptShown_ = true;
  std::string& typed = typed_;
  for (;;) {
    Key key;
    // promptShown_ stays true as well, so that call writes no second ">".
    if (!WaitKey(key, true)) return false;  // the typed part stays for the next call
    if (key.Extended()) {
      if (key == keys::kDel && !typed.empty()) {
        typed.pop_back();
        debug_.EraseLastChar();
      } else if (FunctionKey(key, typed)) {
        break;
      }
      continue;
    }
    if (key == keys::kEnter) break;
    if (key == keys::kEsc && escCancels_) {
      for (std::size_t i = 0; i < typed.size(); ++i) debug_.EraseLastChar();
      typed.clear();
      break;
    }
    if (key == keys::kBackspace) {
      if (!typed.empty()) {
        typed.pop_back();
        debug_.EraseLastChar();
      }
      continue;
    }
    // Past 80 characters a keyboard line keeps its first 80.
    if (key.code < 32 || typed.size() >= static_cast<std::size_t>(kCommandLineWidth)) continue;
    typed += static_cast<char>(key.code);
    debug_.Write(std::string(1, static_cast<char>(key.code)));
  }
  EndLine(line, typed);
  return true;
}

// The flag holds for this one line and is taken back even when the input ended. The answer passes
// through EndLine too, so F9 repeats it afterwards.
bool PromptInput::ReadAnswer(std::string& line) {
  escCancels_ = true;
  const bool read = ReadLine(line);
  escCancels_ = false;
  return read;
}

int PromptInput::ReadKey() {
  for (;;) {
    Key key;
    // 0 stands for the end of the input.
    if (!WaitKey(key)) return 0;
    if (!key.Extended()) return key.code;
  }
}

}  // namespace zev
