#pragma once
// A program in a real terminal for end-to-end tests: a detached 80 x 25 tmux
// session on a socket of its own, so parallel test programs never meet, with
// a UTF-8 locale so box characters reach the pane whatever the caller's is.
// The server and its socket file go when the session ends. Tests wait for
// what the pane shows (WaitFor, WaitUntil), never for a fixed time.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace kit_test {

// The end of a wrapper script run in the pane: how the program ended
// ("exit=N") and the line discipline it left behind ("icanon echo <modes"
// when restored), then the pane stays open to be read.
inline constexpr const char* kReportExitAndModes =
    "echo \"exit=$?\"\n"
    "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e -icanon -e echo -e -echo | tr '\\n' ' '\n"
    "echo '<modes'\n"
    "sleep 60\n";

class TmuxSession {
 public:
  TmuxSession(std::string socket, std::string session)
      : socket_(std::move(socket)), session_(std::move(session)) {}
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  ~TmuxSession() { Stop(); }

  static bool Available() { return std::system("tmux -V > /dev/null 2>&1") == 0; }

  // Starts the session running `command` (a shell command line, quoted for
  // tmux by the caller).
  void Start(const std::string& command) {
    Run("-f /dev/null new-session -d -s " + session_ + " -x 80 -y 25 " + command);
    started_ = true;
    socketPath_ = Run("display -p '#{socket_path}'");
    while (!socketPath_.empty() && socketPath_.back() == '\n') socketPath_.pop_back();
  }

  // Writes the shell script `lines` to path, ended by kReportExitAndModes,
  // and starts the session running it.
  void StartScript(const std::string& path, const std::string& lines) {
    std::ofstream(path) << lines << kReportExitAndModes;
    Start("'sh " + path + "'");
  }

  // Kills the server and everything still running in it, and removes the
  // socket file the server leaves behind.
  void Stop() {
    if (started_) Run("kill-server");
    if (!socketPath_.empty()) ::unlink(socketPath_.c_str());
    socketPath_.clear();
    started_ = false;
  }

  // Polls `ready` until it holds; false after about five seconds.
  static bool WaitUntil(const std::function<bool()>& ready, int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (ready()) return true;
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Any tmux command on this socket; its output with errors.
  std::string Run(const std::string& args) const {
    std::string out;
    FILE* pipe = popen(("LC_ALL=C.UTF-8 tmux -L " + socket_ + " " + args + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    std::size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, count);
    pclose(pipe);
    return out;
  }

  const std::string& Target() const { return session_; }
  std::string Pane() const { return Run("capture-pane -p -t " + session_); }
  void Send(const std::string& keys) const { Run("send-keys -t " + session_ + " " + keys); }
  // Types the text literally, then Enter.
  void Line(const std::string& text) const {
    Send("-l '" + text + "'");
    Send("Enter");
  }

  // Waits until the pane shows text; false after about five seconds.
  bool WaitFor(const std::string& text) const {
    return WaitUntil([&] { return Pane().find(text) != std::string::npos; });
  }
  // Waits until the pane no longer shows text (the program has left).
  bool WaitUntilGone(const std::string& text) const {
    return WaitUntil([&] { return Pane().find(text) == std::string::npos; });
  }

 private:
  std::string socket_;
  std::string session_;
  std::string socketPath_;
  bool started_ = false;
};

}  // namespace kit_test
