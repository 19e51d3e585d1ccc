// A framed window that saves what it covers and gives it back when closed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace tui {

struct PopupStyle {
  uint8_t frameAttr = 0x1F;
  uint8_t headerAttr = 0x1F;
  uint8_t fillAttr = 0x1F;     // the inside is cleared to this
  bool framed = true;
  plat::FrameStyle frame = plat::FrameStyle::kSingle;
};

class PopupWindow {
 public:
  // Opens at once: saves the rectangle, draws the frame and clears the
  // inside. The rectangle includes the frame; it is clipped to the screen.
  PopupWindow(plat::Screen& screen, const plat::Rect& rect, std::string_view header,
              const PopupStyle& style = {});
  ~PopupWindow();  // closes when still open
  PopupWindow(const PopupWindow&) = delete;
  PopupWindow& operator=(const PopupWindow&) = delete;

  // Restores the covered cells and the screen's previous current window.
  void Close();
  bool IsOpen() const { return open_; }

  const plat::Rect& Outer() const { return outer_; }
  // The inside (the outer rectangle less the frame).
  const plat::Rect& Inner() const { return inner_; }

  // Writes relative to the inside, (1, 1) its top-left; clipped to it.
  void Write(int row, int col, std::string_view text, uint8_t attr);
  void WriteChars(int row, int col, std::string_view text);
  void Clear();
  // Puts the screen's cursor at a position of the inside.
  void SetCursor(int row, int col);
  void SetHeader(std::string_view header);
  // Makes the inside the screen's current window (window-relative writes).
  void MakeCurrent();

 private:
  plat::Screen& screen_;
  plat::Rect outer_;
  plat::Rect inner_;
  PopupStyle style_;
  plat::SavedRect saved_;
  plat::Rect previousWindow_;
  bool open_ = true;
};

}  // namespace tui
