#pragma once
// The ASSEMBLE window: the progress fields the assembler writes while it
// runs, the Esc poll it makes after every line, and the closing lines for
// success and abort.

#include <cstdint>
#include <string_view>

#include "assembler/assembly_progress.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "textui/popup_window.h"

namespace tarn {

// Screen positions (row, column) of the fields.
struct FieldPos {
  int row;
  int col;
};
inline constexpr FieldPos kFileNameField{12, 37};
inline constexpr FieldPos kLabelsField{14, 38};
inline constexpr FieldPos kTotalLinesField{16, 38};
inline constexpr FieldPos kCurrentLineField{16, 45};
inline constexpr FieldPos kPassField{18, 24};
inline constexpr FieldPos kBottomField{19, 24};
inline constexpr plat::Rect kAssembleRect{20, 10, 60, 20};

class AssembleWindow final : public AssemblyProgress {
 public:
  // Opens the window with its captions and hides the cursor.
  AssembleWindow(plat::Screen& screen, plat::Keyboard& keyboard, uint8_t attr);

  void ShowPass(std::string_view caption) override;
  void ShowLabels(long count) override;
  void ShowTotalLines(long count) override;
  void ShowCurrentLine(std::string_view text) override;
  void ShowFileName(std::string_view text) override;
  void ClearLineCounters() override;
  bool EscPressed() override;

  // The bottom line after the run: blinking, then a key, then the window
  // closes.
  void FinishSuccess();
  void FinishAborted();
  void Close();

 private:
  void Put(FieldPos at, std::string_view text);
  void FinishWith(std::string_view text);

  plat::Screen& screen_;
  plat::Keyboard& keyboard_;
  uint8_t attr_;
  tui::PopupWindow window_;
};

}  // namespace tarn
