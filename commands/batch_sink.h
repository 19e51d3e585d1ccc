#pragma once
// The headless simulator's output and input: every line the DEBUG window
// would show goes to a stream as plain text (no bells, no colour), and
// keyboard lines come from a stream of command lines.

#include <csignal>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "commands/sim_context.h"
#include "simcore/sim_hooks.h"

namespace zev {

// Both the commands' sink and the chip's message output. Text written
// without a line end (a prompt, MM's cell prompt, ASM's line) is ended when
// the next input line is read, as the Enter key ends it on screen, and when
// the input ends.
class BatchSink : public MessageSink, public MessageOutput {
 public:
  explicit BatchSink(std::ostream& out) : out_(out) {}

  void WriteLine(std::string_view text) override;
  void Write(std::string_view text) override;
  void Bell() override {}
  void EndOpenLine() override { EndPendingLine(); }
  void EchoWrite(std::string_view) override {}
  void EchoWriteLine(std::string_view) override {}
  void Numbered(int n) override { failed_ = failed_ || IsFailureMessage(n); }

  // A numbered message that means a failure was shown.
  bool Failed() const { return failed_; }

  void EndPendingLine();
  void Flush();

 private:
  std::ostream& out_;
  bool lineOpen_ = false;
  bool failed_ = false;
};

// Command lines from a stream. No prompt is written and typed lines are not
// echoed, so that output compares the same however the input was produced;
// script lines are echoed as on screen.
class StreamLineInput : public LineInput {
 public:
  StreamLineInput(std::istream& in, BatchSink& sink) : in_(in), sink_(sink) {}
  // A Ctrl-C that came while no run was going stops no later run: the flag
  // is cleared whenever a line has been read.
  StreamLineInput(std::istream& in, BatchSink& sink, volatile std::sig_atomic_t& interrupt)
      : in_(in), sink_(sink), interrupt_(&interrupt) {}

  bool ReadLine(std::string& line) override;
  // The first character of the next line; Enter (13) for an empty line.
  int ReadKey() override;

 private:
  std::istream& in_;
  BatchSink& sink_;
  volatile std::sig_atomic_t* interrupt_ = nullptr;
};

// There is no keyboard: a run stops only when the interrupt flag (set from
// a SIGINT handler) is raised.
class InterruptKeyPoll : public KeyPoll {
 public:
  explicit InterruptKeyPoll(volatile std::sig_atomic_t& flag) : flag_(flag) {}
  bool TakeWaitingKey() override;

 private:
  volatile std::sig_atomic_t& flag_;
};

}  // namespace zev
