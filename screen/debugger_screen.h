#pragma once
// The fixed 80 x 25 layout of the simulator: the CPU, PORTS, TIMER and
// CYCLES windows, the drawing of the 16-pin package, the CODE window, the
// MEMORY window and the DEBUG window, each field written where it lives and
// only when the chip changed it. The core and the commands reach it through
// ScreenRefresh.

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/sim_context.h"
#include "platform/screen.h"
#include "screen/colour_slots.h"
#include "screen/debug_window.h"
#include "simcore/sim_hooks.h"
#include "screen/source_window.h"

namespace zev {

class FileView;   // screen/file_view.h
class LogWindow;  // screen/log_window.h

// Window titles that carry the focus mark.
enum class ScreenTitle : std::uint8_t { kDebug, kCode, kTrace, kMemory };

inline constexpr int kCodeCol = 35;    // CODE window contents
inline constexpr int kCodeWidth = 45;
inline constexpr int kCodeFirstRow = 2;
inline constexpr int kCodeLastRow = 11;

class DebuggerScreen : public ScreenRefresh {
 public:
  DebuggerScreen(plat::Screen& screen, SimContext& context, DebugWindow& debug)
      : screen_(screen), context_(context), machine_(context.machine), debug_(debug) {}

  // Frames, labels and the fixed texts; the DEBUG window is cleared.
  void RedrawScreen();

  // ScreenRefresh.
  void RefreshAll() override;
  void RefreshCodeArea() override;
  void ShowLastLine() override;
  void RefreshPc() override;
  void RefreshRegisters() override;
  void RefreshFlags() override;
  void RefreshPortsAndPins() override;
  void RefreshIrqPin() override;
  void RefreshTimerWindow() override;
  void RefreshMemoryWindow() override;
  void RefreshMemoryCell(std::uint16_t address, CellValue shown) override;
  void ShowCycles() override;
  void BlankForFreeRun() override;
  void ShowTraceIndicator(std::string_view text) override;

  // "POD:ENABLED" or "POD:missing" at row 12, column 22.
  void ShowPodState() override;

  // The SOURCE window and the F5 / F6 windows, plugged in by the session.
  void AttachWindows(SourceWindow* source, FileView* files, LogWindow* log) {
    source_ = source;
    files_ = files;
    log_ = log;
  }
  SourceWindow* Source() { return source_; }
  FileView* Files() { return files_; }
  LogWindow* Log() { return log_; }
  // The package drawing with its placeholders, and the function-key line.
  void DrawChip();
  void WriteFunctionKeyLine();

  // The CODE window for `pc`: the PC line on row 3 and the eight
  // instructions after it.
  void ShowCodeAt(std::uint16_t pc);
  // One CODE line at `row`: the disassembly of `address` padded to the
  // window width with `marker` after it. Returns the next address.
  std::uint16_t WriteCodeLine(int row, std::uint16_t address, std::string_view marker,
                              std::uint8_t attr);
  // The disassembly text of `address` (41 characters) and the next address.
  std::string Disassemble(std::uint16_t address, std::uint16_t& next) const;

  // Focus marks: the title in the highlight colour, or back to the text
  // colour.
  void MarkTitle(ScreenTitle title, bool active);

  std::uint8_t Attr(ColourSlot slot) const { return SlotAttr(context_.colours, slot); }
  const std::string& LastLineText() const { return lastLineText_; }

  plat::Screen& Screen() { return screen_; }
  SimContext& Context() { return context_; }
  DebugWindow& Debug() { return debug_; }

 private:
  void DrawFrames();
  void WritePinPair(int row, int col, bool output, bool level, bool rightSide);

  plat::Screen& screen_;
  SimContext& context_;
  Machine& machine_;
  DebugWindow& debug_;
  std::string lastLineText_ = " ";
  SourceWindow* source_ = nullptr;
  FileView* files_ = nullptr;
  LogWindow* log_ = nullptr;
};

}  // namespace zev
