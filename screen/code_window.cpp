// The CODE window: the instruction just executed on row 2, the one at the
// PC on row 3, and the eight that follow it.
#include <string>

#include "commands/disassembler.h"
#include "screen/debugger_screen.h"

namespace zev {
namespace {

constexpr int kPcRow = 3;
constexpr int kFollowingLines = 8;

std::string Padded(std::string text, std::size_t width) {
  // Resizing pads a short text and cuts a long one, so a line neither leaves old characters
  // standing nor runs past the window.
  text.resize(width, ' ');
  return text;
}

}  // namespace

std::string DebuggerScreen::Disassemble(std::uint16_t address, std::uint16_t& next) const {
  const DisassembledLine line = DisassembleLine({machine_, context_.symbols}, address);
  next = line.next;
  return line.text;
}

std::uint16_t DebuggerScreen::WriteCodeLine(int row, std::uint16_t address,
                                            std::string_view marker, std::uint8_t attr) {
  std::uint16_t next = 0;
  const std::string text = Disassemble(address, next) + std::string(marker);
  screen_.WriteAt(row, kCodeCol, Padded(text, kCodeWidth), attr);
  return next;
}

void DebuggerScreen::ShowCodeAt(std::uint16_t pc) {
  const std::uint8_t code = Attr(ColourSlot::kCode);
  if (pc == PcUndefined) {
    for (int row = kCodeFirstRow; row <= kCodeLastRow; ++row)
      screen_.WriteAt(row, kCodeCol, std::string(kCodeWidth, ' '), code);
    screen_.WriteAt(4, 42, "RESET Vector not initialized", code | 0x80);
    return;
  }
  std::uint16_t next = 0;
  // Kept without its marker: once this instruction has been executed, ShowLastLine writes the same
  // text to row 2 with ";tr". An undefined PC leaves the kept text as it was.
  lastLineText_ = Disassemble(pc, next);
  screen_.WriteAt(kPcRow, kCodeCol, Padded(lastLineText_ + ";PC", kCodeWidth),
                  Attr(ColourSlot::kHighlight));
  // Instruction lengths vary, so each line starts at the address the line before returned. The
  // passes 1 to 8 fill rows 4 to 11, the last being kCodeLastRow.
  for (int i = 1; i <= kFollowingLines; ++i) {
    const bool breakpoint = machine_.Breakpoints.BreakpointAt(next);
    next = WriteCodeLine(kPcRow + i, next, breakpoint ? ";BR" : "", code);
  }
}

void DebuggerScreen::ShowLastLine() {
  if (source_ != nullptr && source_->Shown()) return;
  screen_.WriteAt(2, kCodeCol, Padded(lastLineText_ + ";tr", kCodeWidth), Attr(ColourSlot::kCode));
}

void DebuggerScreen::RefreshCodeArea() {
  // The source window has first claim on the area; the disassembly is drawn only when it declines.
  if (source_ != nullptr && source_->DrawCodeArea()) return;
  ShowCodeAt(machine_.PC);
}

}  // namespace zev
