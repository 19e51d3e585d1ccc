#pragma once
// F5: a read-only view of any text file (the source or listing being
// debugged) over the MEMORY and DEBUG windows. The file, the position and
// the column stay while the view is hidden, so F5 returns to the same place.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"

namespace zev {

class FileView {
 public:
  static constexpr int kMaxLines = 2048;
  static constexpr std::size_t kMaxLineLength = 255;
  static constexpr int kRowsShown = 10;
  static constexpr int kMaxLeftColumn = 150;

  // Relative file names are taken from `folder`.
  explicit FileView(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Opens or re-shows the view; returns when the user leaves it, with the
  // screen it covered restored.
  void Run(plat::Screen& screen, plat::Keyboard& keyboard, std::uint8_t highlight);

  bool Loaded() const { return loaded_; }
  int Top() const { return top_; }
  int LeftColumn() const { return left_; }
  int Total() const { return total_; }
  // Line n (from 1) as stored; empty past the end of the file.
  const std::string& Line(int n) const;

 private:
  enum class Ask { kLoaded, kAbandoned };
  Ask AskAndLoad(plat::Screen& screen, plat::Keyboard& keyboard, std::uint8_t highlight);
  bool Load(const std::filesystem::path& file);
  // False when the key ends the view.
  bool HandleKey(plat::Key key);
  void Draw(plat::Screen& screen, std::uint8_t highlight) const;

  std::filesystem::path folder_;
  std::vector<std::string> lines_;
  int total_ = 0;
  int top_ = 1;
  int left_ = 1;
  bool loaded_ = false;
};

}  // namespace zev
