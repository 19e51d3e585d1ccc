// Handing the terminal to a child program and taking it back.
#pragma once

namespace plat {

class TerminalHandOver {
 public:
  virtual ~TerminalHandOver() = default;
  // Restores the terminal to how the user had it (cooked mode, normal
  // screen, visible cursor) so a child program can use it.
  virtual void Suspend() = 0;
  // While suspended: takes the keyboard back (keys one by one, unechoed)
  // and leaves the plain terminal showing what the child left there, so a
  // question written to it can be read. Resume completes the taking back.
  virtual void ResumeKeyboard() {}
  // Takes the terminal back and redraws the whole screen.
  virtual void Resume() = 0;
};

// Passes Suspend on and keeps Resume for later: a caller that still wants
// the plain terminal after a child program hands this to the child runner.
class StaySuspended final : public TerminalHandOver {
 public:
  explicit StaySuspended(TerminalHandOver& terminal) : terminal_(terminal) {}
  void Suspend() override { terminal_.Suspend(); }
  void Resume() override {}

 private:
  TerminalHandOver& terminal_;
};

// For runs without a terminal.
class NoHandOver final : public TerminalHandOver {
 public:
  void Suspend() override {}
  void Resume() override {}
};

}  // namespace plat
