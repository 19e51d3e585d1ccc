/*
 * Maps command codes to the functions that carry them out in the editor core. FindCoreCommand
 * searches a constant table and hands back the function without calling it, or null when the core
 * has no entry for the code.
 */
#include "editor/command_codes.h"
#include "editor/core_commands.h"

namespace tarn {
namespace {

using namespace cmd;

struct CoreEntry {
  // Wider than the enum's uint8_t, to match the int that FindCoreCommand compares it with.
  int code;
  CoreCommand run;
};

// The order of entries does not matter to the search, but a code should appear once, since the
// first match wins. Codes bound to DoNothing are listed on purpose: they are found and have no
// effect, which differs from not being found.
constexpr CoreEntry kCoreCommands[] = {
    {kCharLeft, core::CharLeft},
    {kCharRight, core::CharRight},
    {kWordLeft, core::WordLeft},
    {kWordRight, core::WordRight},
    {kLineUp, core::LineUp},
    {kLineDown, core::LineDown},
    {kScrollViewBack, core::ScrollViewBack},
    {kScrollViewOn, core::ScrollViewOn},
    {kPageDown, core::PageDown},
    {kPageUp, core::PageUp},
    {kTextBegin, core::TextBegin},
    {kTextEnd, core::TextEnd},
    {kLineBegin, core::LineBegin},
    {kLineEnd, core::LineEnd},
    {kWindowTop, core::WindowTop},
    {kWindowBottom, core::WindowBottom},
    {kGoToLine, core::GoToLine},
    {kGoToColumn, core::GoToColumn},
    {kGoToPrevious, core::GoToPrevious},
    {kRestoreDeletedLine, core::RestoreDeletedLine},
    {kRestoreLine, core::RestoreLine},
    {kTab, core::Tab},
    {kLiteral, core::Literal},
    {kNewLine, core::NewLine},
    {kSplitLine, core::SplitLine},
    {kDeleteChar, core::DeleteChar},
    {kDeleteLeft, core::DeleteLeft},
    {kDeleteWordRight, core::DeleteWordRight},
    {kDeleteToLineEnd, core::DeleteToLineEnd},
    {kDeleteLine, core::DeleteLine},
    {kAddWindow, core::AddWindow},
    {kResizeWindows, core::ResizeWindows},
    {kNextWindow, core::NextWindow},
    {kPreviousWindow, core::PreviousWindow},
    {kShowVersion, core::ShowVersion},
    {kShowFreeMemory, core::ShowFreeMemory},
    {kToggleInsert, core::ToggleInsert},
    {kToggleIndent, core::ToggleIndent},
    {kToggleTabs, core::ToggleTabs},
    {kSetUndoLimit, core::SetUndoLimit},
    {kShiftF7, core::DoNothing},
    {kAbort, core::DoNothing},
};

}  // namespace

// Callers must test for null before calling the result: kCopyBlock (56) has no entry and gives
// null, while kShiftF7 (166) gives DoNothing.
CoreCommand FindCoreCommand(int code) {
  for (const CoreEntry& entry : kCoreCommands) {
    if (entry.code == code) return entry.run;
  }
  return nullptr;
}

}  // namespace tarn
