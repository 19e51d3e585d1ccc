/*
 * Turns a command-line argument into a start name, and that name into the keystrokes that open it,
 * and draws the banner. StartNameFor reports an unusable name as an empty string, which
 * OpeningKeys later replaces with the default name. ExistsOrCanCreate probes the disk, while
 * NameFromHere compares path text only.
 */
#include "workbench/start_up.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "textui/popup_window.h"

namespace tarn {
namespace {

// The 36-character texts start at column 22 and end at 57, inside the right edge at 60.
constexpr plat::Rect kBannerRect{20, 6, 60, 21};
constexpr int kBannerCol = 22;
constexpr int kBannerMs = 1500;
constexpr uint8_t kBlink = 0x80;

struct BannerLine {
  int row;
  const char* text;
};

constexpr BannerLine kBannerLines[] = {
    {8, " TARN05K - The Integrated Assembler "},
    {9, "           Version 3.02             "},
    {11, "   Editor, assembler and terminal   "},
    {12, "   for the 68HC05K family           "},
    {14, "   F1  help        F4  assemble     "},
    {15, "   F6  simulator   F7  terminal     "},
    {16, "   F9  shell       F10 menu         "},
    {18, "   Alt-X closes the window, quits   "},
};

}  // namespace

bool ExistsOrCanCreate(const std::string& name) {
  if (name.empty()) return false;
  struct stat info {};
  // A folder or a device cannot be edited: the editor refuses it, and the
  // main loop would offer it again and again.
  if (::stat(name.c_str(), &info) == 0) return S_ISREG(info.st_mode);
  if (::lstat(name.c_str(), &info) == 0) return true;  // a link to a file not made yet
  // If the file appears after the checks above, O_EXCL makes this fail, so the unlink below is not
  // reached.
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(name.c_str());
  return true;
}

std::string StartNameFor(const std::string& argument) {
  return ExistsOrCanCreate(argument) ? argument : std::string{};
}

std::string NameFromHere(const std::string& path) {
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  // A path without a leading slash goes back unchanged, as does any path when the current folder
  // cannot be read.
  if (error || path.empty() || path.front() != '/') return path;
  const std::filesystem::path relative = std::filesystem::path(path).lexically_relative(here);
  // From /home/a, /home/a/src/x.asm becomes src/x.asm, while /home/b.asm would start with .. and
  // stays absolute.
  if (relative.empty() || *relative.begin() == "..") return path;
  return relative.string();
}

std::string OpeningKeys(const std::string& addWindowKeys, const std::string& startName) {
  if (startName.find_first_of("*?") != std::string::npos) return addWindowKeys + "\r";
  return addWindowKeys + (startName.empty() ? kDefaultStartName : startName) + "\r";
}

void ShowBanner(Shell& shell) {
  const uint8_t attr = shell.editor.Colour(ShellColour::kNormalText);
  tui::PopupWindow banner(shell.screen, kBannerRect, " TARN05K ",
                          tui::PopupStyle{attr, attr, attr, true, plat::FrameStyle::kSingle});
  for (const BannerLine& line : kBannerLines) {
    shell.screen.WriteAt(line.row, kBannerCol, line.text, attr);
  }
  shell.screen.WriteAt(20, kBannerCol, "            hit any key ...", static_cast<uint8_t>(attr | kBlink));
  shell.screen.HideCursor();
  // The banner must be sent before the delay, or the pause would pass over the old screen.
  shell.screen.Flush();
  shell.clock.Delay(kBannerMs);
  shell.keyboard.ReadKey();
  // Closing comes before the last flush, so the banner's removal is sent too.
  banner.Close();
  shell.screen.ShowCursor();
  shell.screen.Flush();
}

}  // namespace tarn
