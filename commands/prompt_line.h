#pragma once
// The keyboard source of command lines on the debugger screen: the ">"
// prompt, echo, Backspace and Delete, F9 replaying the last typed line, and
// the extended keys that act at the prompt.

#include <optional>
#include <string>

#include "commands/command_context.h"
#include "commands/sim_context.h"
#include "platform/keyboard.h"

namespace zev {

// What the prompt asks of the screen while it waits and for extended keys.
class PromptScreen {
 public:
  virtual ~PromptScreen() = default;
  // Called while no key waits: the Alt key line, the pod's attention line.
  virtual void WhileWaiting() {}
  // True when the DEBUG window's cursor stands at the start of a line (a
  // message came while waiting): the prompt is written again.
  virtual bool AtLineStart() { return false; }
  // F2..F7, F10 and the source window's Alt keys. A returned text is typed
  // as the line and entered at once (Alt-G types "GOTIL 0234").
  virtual std::optional<std::string> OnExtendedKey(plat::Key key) {
    (void)key;
    return std::nullopt;
  }
};

class PromptLineInput : public LineInput {
 public:
  PromptLineInput(plat::Keyboard& keyboard, MessageSink& sink, PromptScreen* screen = nullptr);

  bool ReadLine(std::string& line) override;
  // The character of the next key; 0 for an extended key (read completely).
  int ReadKey() override;

  // The last line typed, blank-filled to 80 characters; 79 blanks at first.
  const std::string& RepeatBuffer() const { return repeat_; }

 private:
  plat::Key WaitForKey();
  void Enter(std::string& line);

  plat::Keyboard& keyboard_;
  MessageSink& sink_;
  PromptScreen* screen_;
  std::string repeat_;
};

}  // namespace zev
