#pragma once
// A debugger screen session on the memory display, in a fresh temporary
// folder, driven by keys fed ahead of time. When the keys run out the input
// ends, as at the end of a batch input.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/printer_ports.h"
#include "platform/memory_backend.h"
#include "screen/screen_session.h"

namespace zev::testing {

class ScreenTempFolder {
 public:
  ScreenTempFolder();
  ~ScreenTempFolder();
  ScreenTempFolder(const ScreenTempFolder&) = delete;
  ScreenTempFolder& operator=(const ScreenTempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Keys fed ahead; what the display showed when each key was read is kept,
// so a test sees every view of a modal loop. Dry, it answers F1, which
// leaves every browse mode (and `dry` where that is wanted).
class RecordingKeyboard final : public plat::Keyboard {
 public:
  explicit RecordingKeyboard(const plat::MemoryDisplay& display) : display_(display) {}
  bool KeyPressed() override { return !queue_.empty(); }
  plat::Key ReadKey() override;
  bool WaitForKey(int) override { return !queue_.empty(); }
  void PushKey(plat::Key key) override;
  bool AltHeld() override { return false; }
  void Feed(std::vector<plat::Key> keys) { queue_.insert(queue_.end(), keys.begin(), keys.end()); }
  void FeedText(std::string_view text);

  std::vector<plat::CellGrid> views;
  std::vector<plat::Key> pushed;
  plat::Key dry = plat::keys::F(1);

 private:
  const plat::MemoryDisplay& display_;
  std::deque<plat::Key> queue_;
};

std::string TextOf(const plat::CellGrid& cells, int row, int col, int count);

// A session and its screen, keyboard and folder.
class ScreenRig {
 public:
  ScreenRig();
  virtual ~ScreenRig() = default;

  // Start-up without the banner (plus `arguments`).
  void Start(std::vector<std::string> arguments = {});
  // Each line typed and ended with Enter and run on its own (keys typed
  // ahead would stop the runs as key presses), then the keys in `after`;
  // the command loop runs until the keys run out.
  void Type(const std::vector<std::string>& lines, std::initializer_list<plat::Key> after = {});
  void Keys(std::initializer_list<plat::Key> keys);

  // Screen contents: count characters from (row, col).
  std::string Text(int row, int col, int count) const;
  std::uint8_t AttrAt(int row, int col) const;
  // The DEBUG window's rows, trailing blanks removed.
  std::vector<std::string> DebugRows() const;
  bool DebugShows(const std::string& text) const;
  std::string LastDebugRow() const;  // the last row with text

  std::uint8_t Slot(ColourSlot slot) const;

  ScreenTempFolder folder;
  plat::MemoryDisplay display;
  plat::Screen screen{display};
  plat::MemoryKeyboard keyboard;
  plat::FakeClock clock;
  SettingsPrinterPorts ports{{}, nullptr};
  ScreenSession session{screen, keyboard, clock, ports, folder.path()};

  ScreenWithDialogs& Windows() { return session.Windows(); }
};

class ScreenFixture : public ::testing::Test, public ScreenRig {};

}  // namespace zev::testing
