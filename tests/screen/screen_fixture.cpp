/*
 * Builds the pieces the screen tests run on: a throwaway folder, a rig that feeds keys into a
 * session, and readers for what the display then shows. Input goes in first and Run is called
 * after it, so the text and attribute readers see the screen as the last run left it. Start has to
 * come before keys are typed.
 */
#include "screen_fixture.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace zev::testing {

// The process id keeps parallel test programs apart and the counter keeps folders within one
// process apart, so a second rig in process 4711 gets a name ending in 4711_1.
ScreenTempFolder::ScreenTempFolder() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("zev05k_screen_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // A folder left by an earlier run whose process had this id starts empty.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScreenTempFolder::~ScreenTempFolder() {
  std::error_code error;
  // The overload with an error code reports a failed removal without throwing, which would end the
  // program from a destructor.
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

ScreenRig::ScreenRig() { session.Prompt().EndWhenIdle(true); }

void ScreenRig::Start(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "*");
  ASSERT_TRUE(session.Start(arguments));
}

void ScreenRig::Type(const std::vector<std::string>& lines,
                         std::initializer_list<plat::Key> after) {
  for (const std::string& line : lines) {
    keyboard.FeedText(line);
    keyboard.Feed(plat::keys::kEnter);
    // The session outlives each run, so a quit request left by an earlier line is cleared before
    // the loop is entered again.
    session.Context().state.quitRequested = false;
    session.Run();
  }
  if (after.size() > 0) Keys(after);
}

std::string ScreenRig::LastDebugRow() const {
  const std::vector<std::string> rows = DebugRows();
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    if (!row->empty()) return *row;
  return {};
}

void ScreenRig::Keys(std::initializer_list<plat::Key> keys) {
  keyboard.Feed(keys);
  session.Context().state.quitRequested = false;
  session.Run();
}

std::string ScreenRig::Text(int row, int col, int count) const {
  return screen.TextAt(row, col, count);
}

std::uint8_t ScreenRig::AttrAt(int row, int col) const { return screen.At(row, col).attr; }

std::vector<std::string> ScreenRig::DebugRows() const {
  std::vector<std::string> rows;
  for (int row = kDebugArea.top; row <= kDebugArea.bottom; ++row) {
    std::string text = screen.TextAt(row, kDebugArea.left, kDebugArea.Width());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    rows.push_back(text);
  }
  return rows;
}

bool ScreenRig::DebugShows(const std::string& text) const {
  for (const std::string& row : DebugRows())
    if (row.find(text) != std::string::npos) return true;
  return false;
}

std::uint8_t ScreenRig::Slot(ColourSlot slot) const {
  return SlotAttr(const_cast<ScreenSession&>(session).Context().colours, slot);
}

plat::Key RecordingKeyboard::ReadKey() {
  // The view is stored before the queue is looked at, so a read answered by the dry key is
  // recorded too.
  views.push_back(display_.Shown());
  if (queue_.empty()) return dry;
  const plat::Key key = queue_.front();
  queue_.pop_front();
  return key;
}

void RecordingKeyboard::PushKey(plat::Key key) {
  // A pushed key goes ahead of the fed ones and is the next one read.
  queue_.push_front(key);
  pushed.push_back(key);
}

void RecordingKeyboard::FeedText(std::string_view text) {
  for (char c : text) queue_.push_back(plat::Key::Char(static_cast<std::uint8_t>(c)));
}

std::string TextOf(const plat::CellGrid& cells, int row, int col, int count) {
  std::string text;
  for (int c = col; c < col + count; ++c)
    text += static_cast<char>(cells[static_cast<std::size_t>((row - 1) * plat::kScreenCols + c - 1)].ch);
  return text;
}

}  // namespace zev::testing
