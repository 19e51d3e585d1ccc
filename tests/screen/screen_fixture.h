#pragma once
// A debugger screen session on the memory display, in a fresh temporary
// folder, driven by keys fed ahead of time. When the keys run out the input
// ends, as at the end of a batch input.

#include <gtest/gtest.h>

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

class ScreenFixture : public ::testing::Test {
 public:
  ScreenFixture();

  // Start-up without the banner (plus `arguments`).
  void Start(std::vector<std::string> arguments = {});
  // Each line typed and ended with Enter, then the keys in `after`; the
  // command loop runs until the keys run out.
  void Type(const std::vector<std::string>& lines, std::initializer_list<plat::Key> after = {});
  void Keys(std::initializer_list<plat::Key> keys);

  // Screen contents: count characters from (row, col).
  std::string Text(int row, int col, int count) const;
  std::uint8_t AttrAt(int row, int col) const;
  // The DEBUG window's rows, trailing blanks removed.
  std::vector<std::string> DebugRows() const;
  bool DebugShows(const std::string& text) const;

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

}  // namespace zev::testing
