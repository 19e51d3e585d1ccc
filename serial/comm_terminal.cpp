#include "serial/comm_terminal.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace serial {
namespace {

constexpr const char* kOneWindowOnly =
    "Only one window may be open during communications ... hit any key";
constexpr const char* kNoFileViewer =
    "File viewer no longer supported, change file in editor. Hit any key ...";
constexpr const char* kTitle = " COMM WINDOW ";
constexpr int kPromptBlanks = 71;

struct KeyLabel {
  const char* key;
  const char* label;
};

// The key line on the frame's bottom border, from column 8.
constexpr int kKeyLineCol = 8;
constexpr KeyLabel kKeyLine[] = {
    {"F1", "-Help  "},      {"F6", "-Download "}, {"F7", "-Edit  "},
    {"F8,F9", "-Resize "},  {"F10", "-Close window"},
};

// Received bytes shown in one pass before the keyboard is looked at again,
// so a board that never stops talking cannot lock the keys out.
constexpr int kBytesPerPass = 4096;
// How long the loop sleeps when neither the line nor the keyboard has
// anything: a few bytes at 19200 baud, far less than the ring holds.
constexpr int kIdleWaitMs = 2;

// A device path shortened to its last characters so that a message about
// it still fits the prompt line with its ending.
std::string Elided(const std::string& path, int room) {
  constexpr std::string_view kDots = "...";
  if (static_cast<int>(path.size()) <= room) return path;
  const int keep = std::max(room - static_cast<int>(kDots.size()), 8);
  return std::string(kDots) + path.substr(path.size() - static_cast<std::size_t>(keep));
}

bool IsScrollKey(plat::Key key) {
  return key == plat::keys::kUp || key == plat::keys::kDown || key == plat::keys::kPgUp ||
         key == plat::keys::kPgDn;
}

}  // namespace

CommTerminal::CommTerminal(TerminalHost& host, plat::Screen& screen, plat::Keyboard& keyboard,
                           plat::Clock& clock)
    : host_(host), screen_(screen), keyboard_(keyboard), clock_(clock), console_(screen) {}

CommTerminal::~CommTerminal() { driver_.ClosePort(); }

plat::Rect CommTerminal::Area() const {
  return plat::Rect{2, lastRow_ + 3, plat::kScreenCols - 1, plat::kScreenRows - 1};
}

void CommTerminal::WritePrompt(const std::string& text) {
  std::string line = text.substr(0, plat::kScreenCols);
  line.resize(plat::kScreenCols, ' ');
  screen_.WriteAt(1, 1, line, host_.Colours().prompt);
}

void CommTerminal::PromptAndWait(const std::string& text) {
  WritePrompt(text);
  screen_.Flush();
  keyboard_.ReadKey();
  WritePrompt("");
  screen_.Flush();
}

// Opens the line with the Comm settings; a failure is told on the prompt
// line with its reason, and the port is then not used.
bool CommTerminal::OpenLine() {
  const CommSettings settings = host_.Settings();
  if (driver_.OpenPort(settings.port, settings.baud, settings.parity, settings.dataBits,
                       settings.stopBits)) {
    lostTold_ = false;
    return true;
  }
  const std::string start = "Cannot open COM" + std::to_string(settings.port) + ": ";
  const std::string end = " ... hit any key";
  std::string reason = driver_.OpenFailure();
  if (reason.empty()) reason = "baud rate " + std::to_string(settings.baud) + " not supported";
  const std::string path = PortDevicePath(settings.port);
  const int over = static_cast<int>(start.size() + reason.size() + end.size()) - plat::kScreenCols;
  if (over > 0 && !path.empty() && reason.find(path) != std::string::npos) {
    reason = plat::SerialOpenReason(driver_.OpenResult(),
                                    Elided(path, static_cast<int>(path.size()) - over));
  }
  PromptAndWait(start + reason + end);
  return false;
}

void CommTerminal::Enter() {
  if (host_.OpenWindowCount() >= 2) {
    screen_.Bell();
    PromptAndWait(kOneWindowOnly);
    return;
  }
  if (!portIsOpen_) {
    if (!OpenLine()) return;
    lastRow_ = kOpenLastRow;
    host_.SetEditorLastRow(lastRow_);
    portIsOpen_ = true;
  } else if (driver_.Port() == nullptr && !OpenLine()) {
    // The Comm settings changed to a line that cannot be opened.
    Close();
    return;
  }
  Draw();
  RunLoop();
}

bool CommTerminal::Reopen() {
  if (!portIsOpen_) return false;
  Enter();
  return true;
}

void CommTerminal::Leave() {
  if (!portIsOpen_) return;
  portIsOpen_ = false;
  driver_.ClosePort();
  lastRow_ = kClosedLastRow;
  host_.SetEditorLastRow(lastRow_);
}

void CommTerminal::BackgroundPoll() { driver_.Service(); }

void CommTerminal::SettingsChanged() {
  if (!portIsOpen_) return;
  driver_.ClosePort();
  OpenLine();
}

void CommTerminal::Draw() {
  const TerminalColours colours = host_.Colours();
  host_.RedrawEditor();
  const plat::Rect area = Area();
  screen_.FillRect(area, ' ', colours.normal);
  screen_.DrawFrame(plat::Rect{1, lastRow_ + 2, plat::kScreenCols, plat::kScreenRows},
                    colours.normal, colours.normal, kTitle);
  DrawKeyLine();
  console_.SetRect(area);
  console_.SetAttr(colours.normal);
  console_.GotoXY(1, area.Height());
  screen_.Flush();
}

void CommTerminal::DrawKeyLine() {
  const TerminalColours colours = host_.Colours();
  int col = kKeyLineCol;
  screen_.WriteAt(plat::kScreenRows, col++, " ", colours.normal);
  for (const KeyLabel& entry : kKeyLine) {
    std::string_view key = entry.key;
    std::string_view label = entry.label;
    screen_.WriteAt(plat::kScreenRows, col, key, colours.block);
    col += static_cast<int>(key.size());
    screen_.WriteAt(plat::kScreenRows, col, label, colours.normal);
    col += static_cast<int>(label.size());
  }
}

// A line that stops working (an adapter pulled out) is told once on the
// prompt line; the terminal stays until the user closes it.
void CommTerminal::NoteLostLine() {
  const SerialPort* port = driver_.Port();
  if (port == nullptr || port->deviceError == 0 || lostTold_) return;
  lostTold_ = true;
  WritePrompt("COM" + std::to_string(port->portNumber) + " " + port->devicePath +
              " stopped working: " + std::strerror(port->deviceError));
  screen_.Flush();
}

void CommTerminal::RunLoop() {
  for (;;) {
    const bool shown = ShowReceived();
    NoteLostLine();
    if (keyboard_.KeyPressed()) {
      if (HandleKey(keyboard_.ReadKey()) == Next::kLeave) return;
      continue;
    }
    // Everything drawn has been shown already; wait a moment for more.
    if (!shown) keyboard_.WaitForKey(kIdleWaitMs);
  }
}

// Received bytes go to the terminal area as console output: CR, LF, BS and
// BEL act, every other byte shows as its PC character.
bool CommTerminal::ShowReceived() {
  int shown = 0;
  while (shown < kBytesPerPass && driver_.CharReady()) {
    const char byte = static_cast<char>(driver_.GetChar());
    console_.Write(std::string_view(&byte, 1));
    ++shown;
  }
  if (shown > 0) screen_.Flush();
  return shown > 0;
}

CommTerminal::Next CommTerminal::HandleKey(plat::Key key) {
  using namespace plat::keys;
  if (!key.Extended()) {
    // The target's echo, if any, is what shows.
    driver_.PutChar(key.code);
    return Next::kStay;
  }
  if (key == F(1)) {
    host_.ShowHelp();
    console_.PlaceCursor();
  } else if (key == F(2)) {
    WritePrompt(kNoFileViewer);
    screen_.Flush();
    keyboard_.ReadKey();
    screen_.WriteAt(1, 1, std::string(kPromptBlanks, ' '), host_.Colours().prompt);
    console_.PlaceCursor();
  } else if (key == F(6)) {
    Download();
  } else if (key == F(7)) {
    host_.RedrawEditor();
    screen_.Flush();
    return Next::kLeave;
  } else if (key == F(8)) {
    Resize(-1);
  } else if (key == F(9)) {
    Resize(+1);
  } else if (key == F(10) || key == Alt('X')) {
    Close();
    return Next::kLeave;
  } else if (IsScrollKey(key)) {
    host_.ScrollEditor(key);
    host_.RedrawEditor();
    console_.PlaceCursor();
  }
  screen_.Flush();
  return Next::kStay;
}

// F8 gives the terminal a row of the editor's, F9 gives one back.
void CommTerminal::Resize(int delta) {
  const int row = lastRow_ + delta;
  if (row < kMinLastRow || row > kOpenLastRow) return;
  lastRow_ = row;
  host_.SetEditorLastRow(lastRow_);
  Draw();
}

void CommTerminal::Close() {
  Leave();
  host_.RedrawEditor();
  screen_.Flush();
}

}  // namespace serial
