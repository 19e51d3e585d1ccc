// Code browse (F2) and trace browse (F7): both take over the CODE window
// and give it back to the PC view when left.
#include <string>

#include "screen/browse_modes.h"
#include "simcore/cell_value.h"

namespace zev {
namespace {

using plat::Key;
namespace keys = plat::keys;

constexpr int kBrowseLines = 9;  // rows 2-10; row 11 holds the hint
constexpr int kHintRow = 11;
constexpr std::uint16_t kTraceMask = TraceBuffer::kWords - 1;

// F3 and F4 leave a browse mode and open theirs from the prompt.
bool PushedOnward(plat::Keyboard& keyboard, Key key) {
  if (key != keys::F(3) && key != keys::F(4)) return false;
  keyboard.PushKey(key);
  return true;
}

// The large source window reaches left over the chip drawing: its text
// there would stand beside the browse lines, so that part is cleared while
// a browse mode has the code area.
void ClearLargeSourceMargin(DebuggerScreen& screen) {
  const SourceWindow* source = screen.Source();
  if (source == nullptr || !source->CoversChip()) return;
  for (int row = kCodeFirstRow; row <= kCodeLastRow; ++row)
    screen.Screen().WriteAt(row, 21, std::string(kCodeCol - 21, ' '), screen.Attr(ColourSlot::kCode));
}

void LeaveCodeView(DebuggerScreen& screen) {
  plat::Screen& s = screen.Screen();
  s.ShowCursor();
  s.WriteAt(2, kCodeCol, std::string(kCodeWidth, ' '), screen.Attr(ColourSlot::kCode));
  screen.MarkTitle(ScreenTitle::kCode, false);
  screen.MarkTitle(ScreenTitle::kDebug, true);
  // Last, so that a source window shown again keeps its first row and title.
  screen.RefreshCodeArea();
}

void DrawCodeBrowse(DebuggerScreen& screen, int offset) {
  const Machine& machine = screen.Context().machine;
  std::uint16_t address = machine.PC;
  std::uint16_t next = 0;
  for (int i = 0; i < offset; ++i) {
    screen.Disassemble(address, next);
    address = next;
  }
  for (int row = 2; row < 2 + kBrowseLines; ++row) {
    const bool atPc = offset == 0 && row == 2;
    const bool breakpoint = machine.Breakpoints.BreakpointAt(address);
    const char* marker = atPc ? ";PC" : breakpoint ? ";BR" : "";
    const ColourSlot slot = atPc || breakpoint ? ColourSlot::kHighlight : ColourSlot::kCode;
    address = screen.WriteCodeLine(row, address, marker, screen.Attr(slot));
  }
  screen.Screen().WriteAt(kHintRow, kCodeCol, KeyHintLine(false),
                          screen.Attr(ColourSlot::kHighlight));
}

int MoveCodeOffset(int offset, Key key) {
  if (key == keys::kUp) return offset > 0 ? offset - 1 : 0;
  if (key == keys::kDown) return offset < 1023 ? offset + 1 : offset;
  if (key == keys::kPgUp) return offset > 9 ? offset - 9 : 0;
  if (key == keys::kHome) return 0;
  if (key == keys::kPgDn) return offset < 1008 ? offset + 9 : offset;
  return offset;
}

struct TraceView {
  bool full;
  int step;      // words per entry
  int page;      // words PgUp and PgDn move
  int shown;     // words of the rows on screen: the first view ends with the newest entry
  int firstRow;  // first entry row
  int rows;
};

constexpr TraceView kNormalTrace{false, 1, 9, 9, 2, 9};
constexpr TraceView kFullTrace{true, 4, 36, 32, 3, 8};

// Disassembly of a full-trace entry with A, X and SP in the bytes columns.
std::string FullTraceText(DebuggerScreen& screen, const TraceBuffer& trace, std::uint16_t entry) {
  std::uint16_t next = 0;
  std::string text = screen.Disassemble(trace.Word(entry), next);
  const std::string registers = CellText(trace.Word(entry + 1)) + CellText(trace.Word(entry + 2)) +
                                CellText(trace.Word(entry + 3) & 0xFF);
  text.replace(12, registers.size(), registers);
  return text;
}

void DrawTrace(DebuggerScreen& screen, const TraceView& view, std::uint16_t position) {
  const TraceBuffer& trace = screen.Context().machine.Trace;
  plat::Screen& s = screen.Screen();
  const auto newest = static_cast<std::uint16_t>((trace.Index() - view.step) & kTraceMask);
  if (view.full)
    s.WriteAt(2, kCodeCol, "  PC        A X SP  OPCODE               TR# ",
              screen.Attr(ColourSlot::kHighlight));
  for (int i = 0; i < view.rows; ++i) {
    const auto entry = static_cast<std::uint16_t>((position + view.step * i) & kTraceMask);
    std::string text;
    std::uint16_t next = 0;
    if (trace.Word(entry) == TraceBuffer::kEmpty)
      text = "            NO TRACE";
    else
      text = view.full ? FullTraceText(screen, trace, entry) : screen.Disassemble(trace.Word(entry), next);
    text.resize(kCodeWidth, ' ');
    const int row = view.firstRow + i;
    s.WriteAt(row, kCodeCol, text,
              screen.Attr(entry == newest ? ColourSlot::kHighlight : ColourSlot::kTrace));
    const unsigned number = view.full ? (position / 4 + i) % 256 : entry;
    s.WriteCharsAt(row, 75, ";" + Hex4(number));
  }
  s.WriteAt(kHintRow, kCodeCol, KeyHintLine(view.full), screen.Attr(ColourSlot::kHighlight));
}

std::uint16_t MoveTrace(const TraceView& view, std::uint16_t position, std::uint16_t home, Key key) {
  int delta = 0;
  if (key == keys::kUp) delta = -view.step;
  else if (key == keys::kDown) delta = view.step;
  else if (key == keys::kPgUp) delta = -view.page;
  else if (key == keys::kPgDn) delta = view.page;
  else if (key == keys::kHome) return home;
  return static_cast<std::uint16_t>((position + delta) & kTraceMask);
}

}  // namespace

void CodeBrowse(DebuggerScreen& screen, plat::Keyboard& keyboard) {
  if (screen.Context().machine.PC == PcUndefined) return;
  screen.MarkTitle(ScreenTitle::kCode, true);
  screen.MarkTitle(ScreenTitle::kDebug, false);
  screen.Screen().HideCursor();
  ClearLargeSourceMargin(screen);
  int offset = 0;
  for (;;) {
    DrawCodeBrowse(screen, offset);
    const Key key = NextKey(screen, keyboard);
    if (!key.Extended()) continue;
    if (key == keys::F(1) || PushedOnward(keyboard, key)) break;
    if (key == keys::F(5) || key == keys::F(6)) {
      OpenFileOrLogWindow(screen, keyboard, key);
      continue;
    }
    offset = MoveCodeOffset(offset, key);
  }
  LeaveCodeView(screen);
}

void TraceBrowse(DebuggerScreen& screen, plat::Keyboard& keyboard) {
  const Machine& machine = screen.Context().machine;
  if (machine.PC == PcUndefined) return;
  const TraceView& view = machine.Trace.full ? kFullTrace : kNormalTrace;
  screen.MarkTitle(ScreenTitle::kTrace, true);
  screen.MarkTitle(ScreenTitle::kDebug, false);
  screen.Screen().HideCursor();
  ClearLargeSourceMargin(screen);
  const auto home = static_cast<std::uint16_t>((machine.Trace.Index() - view.shown) & kTraceMask);
  std::uint16_t position = home;
  for (;;) {
    DrawTrace(screen, view, position);
    const Key key = NextKey(screen, keyboard);
    if (key == keys::kEsc && !view.full) break;
    if (!key.Extended()) continue;
    if (key == keys::F(1) || PushedOnward(keyboard, key)) break;
    if (key == keys::F(5) || key == keys::F(6)) {
      OpenFileOrLogWindow(screen, keyboard, key);
      continue;
    }
    position = MoveTrace(view, position, home, key);
  }
  LeaveCodeView(screen);
}

}  // namespace zev
