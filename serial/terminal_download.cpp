// F6 in the terminal: a file sent to the target byte by byte, with the
// CharDelay pause after every byte and LineDelay more after every LF, so a
// board's monitor that echoes or programs as it reads keeps up.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "serial/comm_terminal.h"
#include "textui/input_field.h"

namespace serial {
namespace {

constexpr const char* kDownloadPrompt = "File to download : ";
constexpr const char* kNotFound = "File not found : ";
constexpr int kFieldWidth = 30;
constexpr int kNameLength = 255;
constexpr uint8_t kCtrlZ = 0x1A;
constexpr uint8_t kLineFeed = 0x0A;
// The local copy is shown at least this often while bytes go out.
constexpr int64_t kShowEveryMs = 30;

// A name the user can download: found, and a plain file (not a folder, and
// not a device or pipe that would never end).
bool Downloadable(const std::string& name) {
  std::error_code error;
  return !name.empty() && std::filesystem::is_regular_file(name, error);
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Watches for Esc while a download runs; other keys typed meanwhile are
// kept and handed back afterwards, in order, as the terminal's own keys.
class KeyWatch {
 public:
  explicit KeyWatch(plat::Keyboard& keyboard) : keyboard_(keyboard) {}
  ~KeyWatch() {
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) keyboard_.PushKey(*it);
  }
  bool EscPressed() {
    while (keyboard_.KeyPressed()) {
      const plat::Key key = keyboard_.ReadKey();
      if (key == plat::keys::kEsc) return true;
      kept_.push_back(key);
    }
    return false;
  }

 private:
  plat::Keyboard& keyboard_;
  std::vector<plat::Key> kept_;
};

void CommTerminal::Download() {
  const TerminalColours colours = host_.Colours();
  tui::InputFieldOptions field;
  field.row = plat::kScreenRows - 1;
  field.col = 2;
  field.prompt = kDownloadPrompt;
  field.width = kFieldWidth;
  field.maxLength = kNameLength;
  field.promptAttr = colours.normal;
  // The prompt and the name become part of the area's text.
  field.fieldAttr = colours.normal;
  field.controlAttr = colours.normal;
  const tui::InputResult answer = tui::EditLine(screen_, keyboard_, field, "");
  // The prompt stands on the area's bottom row; the console goes on below it.
  console_.GotoXY(console_.WhereX(), Area().Height());
  console_.Write("\r\n");
  if (answer.escaped) {
    screen_.Flush();
    return;
  }
  const std::string name = Trimmed(answer.text);
  if (Downloadable(name)) {
    SendFile(name);
  } else {
    console_.Write(kNotFound + name + std::string(18, ' '));
    console_.Write("\r\n");
  }
  screen_.Flush();
}

void CommTerminal::SendFile(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) {
    console_.Write("Cannot read file : " + name + " (" + std::strerror(errno) + ")");
    console_.Write("\r\n");
    return;
  }
  const CommSettings settings = host_.Settings();
  KeyWatch keys(keyboard_);
  // Without pauses the bytes may go out together; with them each byte is
  // on the line before its pause.
  driver_.GatherOutput(settings.charDelayMs == 0 && settings.lineDelayMs == 0);
  int64_t shownAt = clock_.NowMs();
  uint8_t buffer[4096];
  bool going = true;
  for (std::size_t got; going && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    for (std::size_t i = 0; going && i < got; ++i) {
      going = buffer[i] != kCtrlZ && SendByte(buffer[i], settings, keys);
      if (clock_.NowMs() - shownAt >= kShowEveryMs) {
        screen_.Flush();
        shownAt = clock_.NowMs();
      }
    }
  }
  driver_.GatherOutput(false);
  std::fclose(file);
}

// One byte of a download: false when the user stopped it with Esc.
bool CommTerminal::SendByte(uint8_t byte, const CommSettings& settings, KeyWatch& keys) {
  // What the target echoes during a download is not shown.
  driver_.FlushInput();
  console_.Write(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  while (!driver_.TransmitReady()) {
    if (keys.EscPressed()) return false;
    clock_.Delay(1);
  }
  driver_.PutChar(byte);
  clock_.Delay(settings.charDelayMs);
  if (byte == kLineFeed) clock_.Delay(settings.lineDelayMs);
  return !keys.EscPressed();
}

}  // namespace serial
