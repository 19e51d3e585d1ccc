#include "platform/terminal.h"

#include <curses.h>
#include <term.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/terminal_display.h"
#include "platform/terminal_keyboard.h"
#include "platform/terminal_restore.h"

#if defined(__linux__)
#include <linux/tiocl.h>
#include <sys/ioctl.h>
#endif

namespace plat {
namespace {

bool CanPlaceCursor() {
  const char* place = tigetstr(const_cast<char*>("cup"));
  return place != nullptr && place != reinterpret_cast<const char*>(-1);
}

// The one session that owns the terminal, so that exit() can still close it.
TerminalSession* gOpenSession = nullptr;
bool gAtExitRegistered = false;

void CloseAtExit() {
  if (gOpenSession != nullptr) gOpenSession->Close();
}

// xterm sends an Alt-letter as an 8-bit character unless told to send Esc
// and the letter, as the other terminals do: its setting is saved, switched
// on while the program has the terminal and put back afterwards.
constexpr const char* kMetaSendsEscOn = "\x1b[?1036s\x1b[?1036h";
constexpr const char* kMetaSendsEscBack = "\x1b[?1036r";

bool IsXterm() {
  const char* term = std::getenv("TERM");
  return term != nullptr && std::strncmp(term, "xterm", 5) == 0;
}

void SendRaw(const char* bytes) {
  std::fputs(bytes, stdout);
  std::fflush(stdout);
}

std::string Capability(const char* name) {
  std::string copy(name);
  const char* cap = tigetstr(copy.data());
  if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return {};
  return cap;
}

// What puts the screen back if the program dies: normal attributes, the
// cursor visible in its usual shape, keypad and alternate screen off.
std::string ResetBytes(bool xterm) {
  std::string bytes = Capability("sgr0") + Capability("cnorm") + Capability("rmkx") +
                      Capability("rmcup");
  if (xterm) bytes += kMetaSendsEscBack;
  std::string style = Capability("Ss");
  if (!style.empty()) bytes += tiparm(style.c_str(), 0);
  return bytes + "\r\n";
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr &&
         (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

bool ConsoleReportsShiftState(int fd) {
#if defined(__linux__)
  char request = TIOCL_GETSHIFTSTATE;
  return ioctl(fd, TIOCLINUX, &request) == 0;
#else
  (void)fd;
  return false;
#endif
}

}  // namespace

struct TerminalSession::Impl {
  SCREEN* screen = nullptr;
  termios saved{};
  bool utf8 = false;
  bool xterm = false;
  bool suspended = false;
  bool keyboardBack = false;  // suspended, but the keys are ours again
  SystemClock clock;
  std::unique_ptr<CursesDisplay> display;
  std::unique_ptr<TerminalKeyboard> keyboard;
};

TerminalSession::TerminalSession() : impl_(std::make_unique<Impl>()) {}

TerminalSession::~TerminalSession() { Close(); }

bool TerminalSession::IsOpen() const { return impl_->screen != nullptr; }

TerminalOpenResult TerminalSession::Open(const TerminalOptions& options) {
  if (IsOpen()) return {true, {}};
  if (gOpenSession != nullptr) return {false, "the terminal is already in use"};
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return {false, "standard input and output must be a terminal"};
  }
  std::setlocale(LC_CTYPE, "");
  Impl& impl = *impl_;
  impl.utf8 = LocaleIsUtf8();
  tcgetattr(STDIN_FILENO, &impl.saved);
  impl.screen = newterm(nullptr, stdout, stdin);
  const char* term = std::getenv("TERM");
  const std::string refused = std::string("cannot use the terminal type ") + (term ? term : "(none)");
  if (impl.screen == nullptr) return {false, refused};
  set_term(impl.screen);
  // A terminal that cannot place the cursor (TERM=dumb) would show the
  // windows as one scrolling jumble.
  if (!CanPlaceCursor()) {
    endwin();
    delscreen(impl.screen);
    impl.screen = nullptr;
    tcsetattr(STDIN_FILENO, TCSANOW, &impl.saved);
    return {false, refused};
  }
  if (options.interruptIsKey) {
    raw();
  } else {
    cbreak();
    // Ctrl-C stays a signal; ^S, ^Q, ^V and ^O are still keys of ours.
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
      modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
      modes.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
      tcsetattr(STDIN_FILENO, TCSANOW, &modes);
      def_prog_mode();
    }
  }
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  meta(stdscr, TRUE);
  leaveok(stdscr, FALSE);
  impl.xterm = IsXterm();
  if (impl.xterm) SendRaw(kMetaSendsEscOn);
  InstallRestoreHandlers(impl.saved, ResetBytes(impl.xterm));
  impl.display = std::make_unique<CursesDisplay>(impl.utf8, options.monochrome);
  bool console = term != nullptr && std::strncmp(term, "linux", 5) == 0;
  bool rxvt = term != nullptr && std::strncmp(term, "rxvt", 4) == 0;
  KeyDecoderOptions decoding{impl.utf8, console, rxvt};
  CursesDisplay* display = impl.display.get();
  impl.keyboard = std::make_unique<TerminalKeyboard>(
      STDIN_FILENO, decoding, impl.clock, [display] { display->Resize(); },
      console && ConsoleReportsShiftState(STDIN_FILENO));
  impl.keyboard->HoldKeysWhile([display] { return display->TooSmall(); });
  gOpenSession = this;
  if (!gAtExitRegistered) {
    std::atexit(CloseAtExit);
    gAtExitRegistered = true;
  }
  return {true, {}};
}

void TerminalSession::Close() {
  Impl& impl = *impl_;
  if (impl.screen == nullptr) return;
  if (!impl.suspended) {
    impl.display->ResetCursorShape();
    curs_set(1);
    endwin();
    if (impl.xterm) SendRaw(kMetaSendsEscBack);
  }
  RemoveRestoreHandlers();
  tcsetattr(STDIN_FILENO, TCSANOW, &impl.saved);
  impl.keyboard.reset();
  impl.display.reset();
  delscreen(impl.screen);
  impl.screen = nullptr;
  impl.suspended = false;
  impl.keyboardBack = false;
  if (gOpenSession == this) gOpenSession = nullptr;
}

Display& TerminalSession::GetDisplay() { return *impl_->display; }
Keyboard& TerminalSession::GetKeyboard() { return *impl_->keyboard; }
Clock& TerminalSession::GetClock() { return impl_->clock; }

void TerminalSession::Suspend() {
  Impl& impl = *impl_;
  if (impl.screen == nullptr || impl.suspended) return;
  impl.display->ResetCursorShape();
  curs_set(1);
  endwin();
  if (impl.xterm) SendRaw(kMetaSendsEscBack);
  SetRestoreActive(false);
  impl.suspended = true;
}

void TerminalSession::ResumeKeyboard() {
  Impl& impl = *impl_;
  if (impl.screen == nullptr || !impl.suspended || impl.keyboardBack) return;
  impl.keyboardBack = true;
  SetRestoreActive(true);
  if (impl.xterm) SendRaw(kMetaSendsEscOn);
  reset_prog_mode();  // the modes only: nothing is drawn yet
}

void TerminalSession::Resume() {
  Impl& impl = *impl_;
  if (impl.screen == nullptr || !impl.suspended) return;
  ResumeKeyboard();
  impl.suspended = false;
  impl.keyboardBack = false;
  impl.display->Resize();  // the child may have left the terminal another size
}

bool TerminalSession::Utf8() const { return impl_->utf8; }

bool TerminalSession::HasColour() const {
  return impl_->display != nullptr && impl_->display->HasColour();
}

}  // namespace plat
