#pragma once
// The SOURCE window: while the PC stands on a line of the debug map it takes
// the CODE window's place and shows the source file with the PC line ("-->"),
// the cursor line (highlighted) and the lines carrying breakpoints ("<B>",
// "-B>"). The user scrolls it, switches modules, finds text, zooms it over
// the chip drawing, and acts on the cursor line: PC there, run to it,
// breakpoint on it, INFO about it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "sourcedebug/module_files.h"
#include "sourcedebug/source_buffer.h"

namespace zev {

struct SimContext;
class DebugMap;

struct SourceAttrs {
  std::uint8_t code = 0x1B;
  std::uint8_t highlight = 0x70;
  std::uint8_t breakpoint = 0x1B;
  std::uint8_t frame = 0x1F;
  std::uint8_t text = 0x1F;
};

// What the window needs of the debugger screen around it.
class SourceHost {
 public:
  virtual ~SourceHost() = default;
  virtual SourceAttrs Attrs() const = 0;
  // Back to the CODE window: its frame, the chip drawing with pins and IRQ
  // pin, row 2 blanked and the code at the PC.
  virtual void RestoreCodeWindow() = 0;
  // The chip drawing with its pins and the fields the large form covered.
  virtual void RestoreChip() = 0;
  // The disassembly line of `address`.
  virtual std::string DisassemblyAt(std::uint16_t address) = 0;
  // After the PC was set from the cursor line.
  virtual void RefreshPc() = 0;
  // The function-key line at row 25, after the Alt line.
  virtual void RestoreFunctionKeyLine() = 0;
  // A message must start on a line of its own (the prompt may hold text).
  virtual void EndOpenLine() = 0;
  // `prompt` on a line of its own, then a line typed after it (the find
  // text); false when it was left with Esc.
  virtual bool AskLine(std::string_view prompt, std::string& typed) = 0;
};

inline constexpr std::string_view kNoCodeForLine = "No executable code generated for this line.";
inline constexpr std::string_view kAltLine =
    "Alt:B-Br Alt:P-PC Alt:G-GoTil Alt:M-Mdl Alt:F-Find Alt:L-Find Nxt Alt:Z-Zoom";

class SourceWindow {
 public:
  static constexpr int kTextRows = 10;
  static constexpr int kMaxOffset = 79;

  SourceWindow(plat::Screen& screen, plat::Keyboard& keyboard, SimContext& context,
               SourceHost& host, std::filesystem::path folder);

  // RefreshCodeArea's choice: the source window for the PC when the map has
  // its line and the file is there, else back to the CODE window. True when
  // the code area has been drawn (source shown, or left and restored);
  // false when the window stays hidden and the caller draws the code.
  bool DrawCodeArea();
  // Back to the CODE window (large form first undone, file closed).
  void Leave();

  // Navigation keys while shown; false for a key that is not one of them.
  bool HandleKey(plat::Key key);
  // Alt-P, Alt-G, Alt-B, Alt-M, Alt-F, Alt-L, Alt-Z; false for other keys
  // (Alt-X belongs to the prompt).
  bool HandleAltKey(plat::Key key);
  // The prompt's poll of the Alt state: the hint line while Alt is held.
  void PollAltLine(bool altHeld);

  void Info();
  void ToggleSourceDisplay();
  // The text rows again (breakpoint marks changed); nothing when hidden.
  void Redraw() { Draw(); }

  bool Shown() const { return shown_; }
  bool Large() const { return large_; }
  // The large form lies over the chip drawing: no pins are drawn then.
  bool CoversChip() const { return shown_ && large_; }
  int PcLine() const { return pcLine_; }
  int TopLine() const { return buffer_.TopLine(); }
  int TargetLine() const { return target_; }
  int TotalLines() const { return buffer_.TotalLines(); }
  int HorizontalOffset() const { return offset_; }
  int OpenModule() const { return openModule_; }
  const std::string& FindText() const { return findText_; }

 private:
  plat::Rect Area() const;
  bool EnsureModuleOpen();
  void DrawForm();
  void DrawFrame();
  void Draw();
  void GoToLine(int line);
  void ShowPcLine();
  void SetTarget(int line);
  void PageUp();
  void PageDown();
  void ToEnd();
  void Search();
  void Find();
  void FindNext();
  void Zoom();
  void PickModule();
  // The cursor line's address, or the message (with a bell) when it has none.
  std::optional<std::uint16_t> CursorAddress();
  void TypeCommand(std::string_view command, std::uint16_t address);
  void SetPcToCursor();

  plat::Screen& screen_;
  plat::Keyboard& keyboard_;
  SimContext& context_;
  SourceHost& host_;
  std::filesystem::path folder_;
  SourceBuffer buffer_;
  bool shown_ = false;
  bool large_ = false;
  std::uint8_t selectedModule_ = 0;  // the module the window is on
  int openModule_ = 0;  // 0: no file open
  std::string openName_;  // its name in the map
  int pcLine_ = 0;
  int target_ = 1;      // the cursor line (the map's TargetLine is 16-bit)
  int offset_ = 1;
  std::string findText_;
  int returnLine_ = 1;
  bool altLineShown_ = false;
};

}  // namespace zev
