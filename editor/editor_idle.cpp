// Background work between keys, in small steps that give way to a key:
// the redraw, the block highlight, the modified marks and the "Line" and
// "Byte" fields. Line counts follow the cursor step by step, so a walk over
// the text is needed only after a jump, and even then it resumes where a
// key interrupted it.
#include "editor/editor.h"

namespace tarn {
namespace {

constexpr int kPollEvery = 4;

}  // namespace

bool Editor::AdvanceHighlight() {
  if (!highlightPending_) return true;
  if (BlockHidden || BlockBegin.line == nullptr || BlockEnd.line == nullptr ||
      (BlockBegin.line == BlockEnd.line && BlockBegin.col >= BlockEnd.col)) {
    highlightPending_ = false;
    return true;
  }
  if (highlightAt_ == nullptr || highlightVersion_ != textVersion_) {
    highlightAt_ = BlockBegin.line;
    highlightVersion_ = textVersion_;
  }
  int steps = 0;
  while (highlightAt_ != nullptr) {
    TextLine* line = highlightAt_;
    if ((line->flags & kLineInBlock) == 0) {
      line->flags |= kLineInBlock;
      highlighted_.insert(line);
      RedrawNeeded = true;
    }
    if (line == BlockEnd.line) break;
    highlightAt_ = line->next;
    if (++steps % kPollEvery == 0 && KeyWaiting()) return false;
  }
  if (highlightAt_ == nullptr) {
    // BlockEnd does not follow BlockBegin: no block to show.
    BlockChanged();
  }
  highlightPending_ = false;
  highlightAt_ = nullptr;
  return true;
}

bool Editor::AdvanceLineCount(EditWindow& window, bool giveWayToKeys) {
  if (window.count.known && window.count.line == window.currentLine) return true;
  EditWindow::CountWalk& walk = window.walk;
  if (walk.target != window.currentLine || walk.version != textVersion_ || walk.at == nullptr) {
    walk = {window.currentLine, window.currentLine, 0, 0, textVersion_};
  }
  int steps = 0;
  while (walk.at != nullptr) {
    ++walk.lines;
    walk.bytes += LineLength(walk.at) + 2;
    walk.at = walk.at->prev;
    if (giveWayToKeys && ++steps % kPollEvery == 0 && walk.at != nullptr && KeyWaiting()) {
      return false;
    }
  }
  window.count = {true, walk.target, walk.lines, walk.bytes - LineLength(walk.target) - 2};
  walk.target = nullptr;
  return true;
}

void Editor::UpdateLineCount(EditWindow& window) {
  AdvanceLineCount(window, false);
  UpdateCountFields(window);
}

void Editor::UpdateCountFields(EditWindow& window) {
  if (!window.count.known || window.count.line != window.currentLine) return;
  const int length = LineLength(window.currentLine);
  const long start = window.count.lineStart;
  const long offset = window.cursorCol > length ? start + length : start + window.cursorCol;
  if (window.lineNumber != window.count.number || window.byteOffset != offset) {
    window.lineNumber = window.count.number;
    window.byteOffset = offset;
    DrawStatusRow(window);
  }
}

void Editor::PropagateModified() {
  if (CurrentWindow == nullptr || !CurrentWindow->modified) return;
  ForEachWindowOnText(CurrentWindow->fileId, [&](EditWindow& window) {
    if (!window.modified) {
      window.modified = true;
      DrawStatusRow(window);
    }
  });
}

bool Editor::Idle() {
  if (CurrentWindow == nullptr) {
    screen.Flush();
    return false;
  }
  if (KeyWaiting()) return true;
  if (RedrawNeeded) RedrawAll();
  if (!AdvanceHighlight()) return true;
  if (RedrawNeeded) RedrawAll();
  PropagateModified();
  bool done = true;
  ForEachWindow([&](EditWindow& window) {
    if (done && !AdvanceLineCount(window)) done = false;
    UpdateCountFields(window);
  });
  ShowScreen();
  return !done;
}

}  // namespace tarn
