#include "screen_fixture.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace zev::testing {

ScreenTempFolder::ScreenTempFolder() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("zev05k_screen_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

ScreenTempFolder::~ScreenTempFolder() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

void ScreenTempFolder::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << bytes;
}

std::string ScreenTempFolder::ReadFile(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScreenFixture::ScreenFixture() { session.Prompt().EndWhenIdle(true); }

void ScreenFixture::Start(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "*");
  ASSERT_TRUE(session.Start(arguments));
}

void ScreenFixture::Type(const std::vector<std::string>& lines,
                         std::initializer_list<plat::Key> after) {
  for (const std::string& line : lines) {
    keyboard.FeedText(line);
    keyboard.Feed(plat::keys::kEnter);
  }
  keyboard.Feed(after);
  session.Context().quitRequested = false;
  session.Run();
}

void ScreenFixture::Keys(std::initializer_list<plat::Key> keys) { Type({}, keys); }

std::string ScreenFixture::Text(int row, int col, int count) const {
  return screen.TextAt(row, col, count);
}

std::uint8_t ScreenFixture::AttrAt(int row, int col) const { return screen.At(row, col).attr; }

std::vector<std::string> ScreenFixture::DebugRows() const {
  std::vector<std::string> rows;
  for (int row = kDebugArea.top; row <= kDebugArea.bottom; ++row) {
    std::string text = screen.TextAt(row, kDebugArea.left, kDebugArea.Width());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

bool ScreenFixture::DebugShows(const std::string& text) const {
  for (const std::string& row : DebugRows())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

std::uint8_t ScreenFixture::Slot(ColourSlot slot) const {
  return SlotAttr(const_cast<ScreenSession&>(session).Context().colours, slot);
}

}  // namespace zev::testing
