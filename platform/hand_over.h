// Handing the terminal to a child program and taking it back.
#pragma once

namespace plat {

class TerminalHandOver {
 public:
  virtual ~TerminalHandOver() = default;
  // Restores the terminal to how the user had it (cooked mode, normal
  // screen, visible cursor) so a child program can use it.
  virtual void Suspend() = 0;
  // Takes the terminal back and redraws the whole screen.
  virtual void Resume() = 0;
};

// For runs without a terminal.
class NoHandOver final : public TerminalHandOver {
 public:
  void Suspend() override {}
  void Resume() override {}
};

}  // namespace plat
