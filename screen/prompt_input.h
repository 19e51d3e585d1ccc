#pragma once
// The prompt of the DEBUG window as the keyboard source of command lines:
// ">" and the typed line with its echo, Backspace and Delete, Enter, the
// 80-character cut, F9 to repeat the last line, and the function keys that
// open the browse modes, the help and the missing windows.

#include <string>

#include "commands/sim_context.h"
#include "platform/keyboard.h"
#include "textui/key_wait.h"
#include "screen/screen_commands.h"

namespace zev {

// The last keyboard line: F9 types it again. Blank at start-up, so F9
// before any line gives an empty line.
struct RepeatBuffer {
  std::string text = std::string(kCommandLineWidth - 1, ' ');
};

class PromptInput : public LineInput {
 public:
  PromptInput(tui::KeyWaiter& keyboard, DebugWindow& debug) : keyboard_(keyboard), debug_(debug) {}

  // The screen whose browse modes and dialogs the function keys open; until
  // it is attached those keys are ignored.
  void Attach(ScreenWithDialogs& screen) { screen_ = &screen; }

  bool ReadLine(std::string& line) override;
  bool ReadAnswer(std::string& line) override;
  // A character key for single-key prompts; extended keys are skipped.
  int ReadKey() override;

  const RepeatBuffer& Repeat() const { return repeat_; }

  // For keyboards fed ahead of time (tests, demos): when no key is waiting
  // the input has ended, as at the end of a batch input.
  void EndWhenIdle(bool on) { endWhenIdle_ = on; }

 private:
  // The program's wait for a key, with the Alt line kept current while it
  // waits. False when the input has ended (EndWhenIdle).
  // atPrompt: a command line is being typed, so output that came while it
  // waited (the pod's messages, a reset's register line) brings the prompt
  // back below it.
  bool WaitKey(plat::Key& key, bool atPrompt = false);
  // ">" and the characters typed so far again, when output ended the row.
  void PromptAgainAfterOutput(const std::string& typed);
  // A function key at the prompt; true when it ended the line (F9, Alt-X).
  bool FunctionKey(plat::Key key, std::string& typed);
  void EndLine(std::string& line, const std::string& typed);

  tui::KeyWaiter& keyboard_;
  DebugWindow& debug_;
  ScreenWithDialogs* screen_ = nullptr;
  RepeatBuffer repeat_;
  bool endWhenIdle_ = false;
  bool promptShown_ = false;  // ">" stands at the end of the window's text
  bool escCancels_ = false;   // reading an answer: Esc ends it empty
  std::string typed_;         // the line typed so far
  long promptLines_ = 0;      // the window's line ends when ">" was written
};

}  // namespace zev
