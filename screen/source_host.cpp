#include "screen/source_host.h"

#include "commands/sim_context.h"
#include "textui/input_field.h"

namespace zev {
namespace {

constexpr plat::Rect kCodeFrame{34, 1, 80, 12};
// What the large source window covers left of the CODE window: the chip
// drawing, its pins and the pod status field.
constexpr plat::Rect kChipArea{20, 1, 33, 12};

}  // namespace

SourceAttrs ScreenSourceHost::Attrs() const {
  SourceAttrs attrs;
  attrs.code = screen_.Attr(ColourSlot::kCode);
  attrs.highlight = screen_.Attr(ColourSlot::kHighlight);
  attrs.breakpoint = screen_.Attr(ColourSlot::kBreakpoint);
  attrs.frame = screen_.Attr(ColourSlot::kFrame);
  attrs.text = screen_.Attr(ColourSlot::kText);
  return attrs;
}

void ScreenSourceHost::RestoreChip() {
  screen_.Screen().FillRect(kChipArea, ' ', screen_.Attr(ColourSlot::kText));
  screen_.DrawChip();
  screen_.RefreshPortsAndPins();
  screen_.ShowPodState();
}

void ScreenSourceHost::RestoreCodeWindow() {
  const std::uint8_t frame = screen_.Attr(ColourSlot::kFrame);
  screen_.Screen().DrawFrame(kCodeFrame, frame, frame, " CODE F2 ");
  RestoreChip();
  screen_.Screen().WriteAt(kCodeFirstRow, kCodeCol, std::string(kCodeWidth, ' '),
                           screen_.Attr(ColourSlot::kCode));
  screen_.ShowCodeAt(screen_.Context().machine.PC);
}

std::string ScreenSourceHost::DisassemblyAt(std::uint16_t address) {
  std::uint16_t next = 0;
  std::string text = screen_.Disassemble(address, next);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool ScreenSourceHost::AskLine(std::string_view prompt, std::string& typed) {
  DebugWindow& debug = screen_.Debug();
  debug.EndOpenLine();
  debug.Write(prompt);
  // The line is edited in place after the prompt, then written through the
  // DEBUG window so that its text stays where it was typed.
  tui::InputFieldOptions field;
  field.row = kDebugArea.top + debug.Row() - 1;
  field.col = kDebugArea.left + debug.Col() - 1;
  field.width = kDebugArea.right - field.col;
  field.maxLength = 255;
  field.promptAttr = field.fieldAttr = screen_.Attr(ColourSlot::kText);
  const tui::InputResult answer = tui::EditLine(screen_.Screen(), keyboard_, field, "");
  screen_.Screen().WriteAt(field.row, field.col, std::string(static_cast<std::size_t>(field.width), ' '),
                           field.fieldAttr);
  if (answer.escaped) {
    debug.WriteLine("");
    return false;
  }
  typed = answer.text;
  debug.WriteLine(typed.substr(0, static_cast<std::size_t>(field.width)));
  return true;
}

}  // namespace zev
