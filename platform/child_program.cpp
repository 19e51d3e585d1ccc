/*
 * Starts other programs with posix_spawnp in two ways, and looks up where programs are. A
 * foreground run lends the child the terminal, ignores keyboard interrupts in the parent and waits
 * for the exit before taking the terminal back. A fed child runs beside the caller instead:
 * StartFedChild creates it, SendToChild passes it bytes through a socket, and FinishFedChild must
 * come last to close the socket and reap the process. Both ways turn the wait status into one
 * number through WaitFor.
 */
#include "platform/child_program.h"

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>

extern char** environ;

namespace plat {
namespace {

// While the child runs, Ctrl-C and Ctrl-\ belong to it: the parent ignores
// them (as a shell does) and the child gets the default actions back.
class IgnoreInterrupts {
 public:
  // The previous actions are saved here and put back by the destructor, so the object's scope is
  // the span in which the parent ignores both signals.
  IgnoreInterrupts() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
  }
  ~IgnoreInterrupts() {
    sigaction(SIGINT, &savedInt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
  }
  IgnoreInterrupts(const IgnoreInterrupts&) = delete;
  IgnoreInterrupts& operator=(const IgnoreInterrupts&) = delete;

 private:
  struct sigaction savedInt_{};
  struct sigaction savedQuit_{};
};

bool IsExecutableFile(const std::string& path) {
  struct stat info{};
  // A folder can pass the X_OK test too; the regular-file check keeps it out.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // EINTR only means that a signal handler cut the wait short. The child is not reaped yet, so
    // the wait starts again.
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGTERM (15) gives 143, as a shell would report it.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// The argument vector as posix_spawn takes it; points into `argv`.
std::vector<char*> SpawnArguments(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  // The null pointer marks the end of the vector; posix_spawnp gets no count.
  args.push_back(nullptr);
  return args;
}

// Spawn attributes giving the child the default actions of `signals`.
void ResetSignalsInChild(posix_spawnattr_t& attr, std::initializer_list<int> signals) {
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int signal : signals) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attr, &defaults);
}

}  // namespace

ChildResult RunChildProgram(const std::vector<std::string>& argv, TerminalHandOver& terminal) {
  ChildResult result;
  if (argv.empty() || argv[0].empty()) {
    result.error = "no program named";
    return result;
  }
  std::vector<char*> args = SpawnArguments(argv);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  ResetSignalsInChild(attr, {SIGINT, SIGQUIT});
  // A spawned program inherits the caller's blocked signals; the empty mask lets it start with
  // none blocked.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  terminal.Suspend();
  {
    // Ignoring starts before the spawn, so no Ctrl-C can end the parent in between. Ignored
    // signals stay ignored across an exec, which is why the attributes above reset them for the
    // child.
    IgnoreInterrupts quiet;
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, argv[0].c_str(), nullptr, &attr, args.data(), environ);
    if (failed != 0) {
      // posix_spawnp returns the error number as its result, so errno is not consulted.
      result.error = std::strerror(failed);
    } else {
      result.started = true;
      result.exitCode = WaitFor(pid);
    }
  }
  posix_spawnattr_destroy(&attr);
  terminal.Resume();
  return result;
}

std::string ShellProgram() {
  const char* shell = std::getenv("SHELL");
  return shell != nullptr && *shell != '\0' ? shell : "/bin/sh";
}

std::string ExecutableDirectory() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path().string();
}

std::string FindProgram(const std::string& name, const std::string& dir) {
  if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string{};
  if (!dir.empty()) {
    std::string beside = (std::filesystem::path(dir) / name).string();
    if (IsExecutableFile(beside)) return beside;
  }
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  // The test is <= so that an empty last entry counts: "/bin:" yields "/bin" and then "", and an
  // empty entry means the current folder.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    std::string candidate = (std::filesystem::path(folder.empty() ? "." : folder) / name).string();
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

std::optional<FedChild> StartFedChild(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) {
    errno = ENOENT;
    return std::nullopt;
  }
  // A socket rather than a pipe: send() with MSG_NOSIGNAL reports a child
  // that stopped reading as EPIPE without a process-wide SIGPIPE setting.
  int ends[2];
  // Close-on-exec keeps the caller's end out of the child. If the child held a copy of it, closing
  // ends[1] here would never show up as end of input.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return std::nullopt;
  ::shutdown(ends[0], SHUT_WR);
  std::vector<char*> args = SpawnArguments(argv);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicate made on standard input does not carry the close-on-exec flag, so it survives
  // into the program.
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Its complaints would land on the full-screen program's picture.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  ResetSignalsInChild(attr, {SIGINT, SIGQUIT, SIGPIPE});
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0].c_str(), &actions, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[0]);
  if (failed != 0) {
    ::close(ends[1]);
    // Set after the close calls, which could overwrite errno.
    errno = failed;
    return std::nullopt;
  }
  // The caller now owns both the process and the descriptor.
  return FedChild{pid, ends[1]};
}

bool SendToChild(const FedChild& child, std::string_view bytes) {
  while (!bytes.empty()) {
    // The socket may take only part of the bytes: if 4 of 10 go out, the loop sends the other 6.
    // The call blocks while the socket's buffer is full.
    const ssize_t sent = ::send(child.input, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

int FinishFedChild(FedChild& child) {
  // Closing comes before waiting: a child that reads to the end of its input would otherwise never
  // exit, and the wait would never return. Both fields become -1, so a second call closes nothing
  // and returns -1.
  if (child.input >= 0) ::close(child.input);
  child.input = -1;
  const int status = child.pid > 0 ? WaitFor(child.pid) : -1;
  child.pid = -1;
  return status;
}

}  // namespace plat
