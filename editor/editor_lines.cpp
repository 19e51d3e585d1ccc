// Line operations that keep the stored positions right: block ends, the
// ten markers, the previous position, the line snapshot and every window's
// top and current line.
#include <algorithm>
#include <cstring>

#include "editor/editor.h"

namespace tarn {

TextLine* Editor::FirstLineOf(const EditWindow& window) const {
  return window.topLine == nullptr ? nullptr : FirstLineFrom(window.topLine);
}

// On failure the user has already seen the error and pressed Esc; the caller gets null and must
// stop.
TextLine* Editor::NewLine(int n) {
  RoomStatus status = RoomStatus::kOk;
  TextLine* line = Memory.NewLine(n, &status);
  if (line == nullptr) {
    ShowError(status == RoomStatus::kTooLong ? msg::kLineTooLong : msg::kInsufficientMemory);
  }
  return line;
}

bool Editor::EnsureRoom(TextLine& line, int n, bool /*keepText*/) {
  const RoomStatus status = Memory.EnsureRoom(line, n);
  if (status == RoomStatus::kOk) return true;
  ShowError(status == RoomStatus::kTooLong ? msg::kLineTooLong : msg::kInsufficientMemory);
  return false;
}

// A position exactly at fromCol moves too: with fromCol 5 and delta 3, column 5 becomes 8 while 4
// stays.
void Editor::ShiftPositions(TextLine* line, int fromCol, int delta) {
  ForEachMovingPosition([&](TextPosition& position, bool) {
    if (position.line == line && position.col >= fromCol) {
      position.col = std::max(position.col + delta, 1);
    }
  });
}

// Works within the present capacity, so the caller makes room first; what is pushed past the end
// is lost. With capacity 10, col 4 and count 3, columns 4 to 7 move to 7 to 10, and 4 to 6 become
// blank.
void Editor::InsertBlanks(TextLine& line, int col, int count) {
  if (count <= 0 || col > line.capacity) return;
  const int keep = line.capacity - col + 1 - count;  // characters that stay in the buffer
  if (keep > 0) std::memmove(&line.At(col + count), &line.At(col), static_cast<std::size_t>(keep));
  std::memset(&line.At(col), ' ', static_cast<std::size_t>(std::min(count, line.capacity - col + 1)));
  ShiftPositions(&line, col, count);
  ++textVersion_;
}

// Closes the gap and blanks the tail: with capacity 10, col 4 and count 3, columns 7 to 10 move to
// 4 to 7, and 8 to 10 become blank. A position at 9 goes to 6, and one inside the gap lands on
// col.
void Editor::RemoveChars(TextLine& line, int col, int count) {
  if (count <= 0 || col > line.capacity) return;
  count = std::min(count, line.capacity - col + 1);
  const int rest = line.capacity - col + 1 - count;
  if (rest > 0) std::memmove(&line.At(col), &line.At(col + count), static_cast<std::size_t>(rest));
  std::memset(&line.At(line.capacity - count + 1), ' ', static_cast<std::size_t>(count));
  ForEachMovingPosition([&](TextPosition& position, bool) {
    if (position.line != &line || position.col <= col) return;
    position.col = std::max(position.col - count, col);
  });
  ++textVersion_;
}

void Editor::LinkAfter(TextLine* line, TextLine* newLine) {
  newLine->prev = line;
  newLine->next = line->next;
  if (line->next != nullptr) line->next->prev = newLine;
  line->next = newLine;
  // A new textVersion_ makes the idle walks start over instead of resuming at a stale line; a new
  // structureVersion_ tells SettleOtherCounts that more than one line's length changed.
  ++textVersion_;
  ++structureVersion_;
}

// Takes the line out of the chain without freeing it. Windows on it move to the neighbour, by
// default the next line, else the previous, or null for a sole line. Markers and block ends still
// refer to it until ForgetLine.
void Editor::UnlinkLine(TextLine* line, TextLine* neighbour) {
  if (neighbour == nullptr) neighbour = line->next != nullptr ? line->next : line->prev;
  ForEachWindow([&](EditWindow& window) {
    if (window.topLine == line) window.topLine = neighbour;
    if (window.currentLine == line) {
      window.currentLine = neighbour;
      window.count.known = false;
    }
    if (window.count.line == line) window.count.known = false;
  });
  if (line->prev != nullptr) line->prev->next = line->next;
  if (line->next != nullptr) line->next->prev = line->prev;
  line->next = nullptr;
  line->prev = nullptr;
  ++textVersion_;
  ++structureVersion_;
}

// Must run before a line's memory is released, as it clears the pointers held outside the chain.
// Markers on the line are dropped, while block ends, the previous position and the command's start
// move to the replacement.
void Editor::ForgetLine(TextLine* line, TextPosition replacement) {
  for (TextPosition& marker : TextMarkers) {
    if (marker.line == line) marker = {};
  }
  bool blockMoved = false;
  for (TextPosition* end : {&BlockBegin, &BlockEnd}) {
    if (end->line == line) {
      *end = replacement;
      blockMoved = true;
    }
  }
  if (replacement.line == nullptr) replacement = {};
  if (PreviousPosition.line == line) PreviousPosition = replacement;
  if (commandStart_.line == line) commandStart_ = replacement;
  if (LineSnapshot.source == line) LineSnapshot.taken = false, LineSnapshot.source = nullptr;
  for (auto* end : {&LineSnapshot.blockBegin, &LineSnapshot.blockEnd}) {
    if (end->has_value() && (*end)->line == line) end->reset();
  }
  if (found_.line == line) found_ = {};
  // BlockChanged writes to each line in highlighted_, so a freed line left in the set would be
  // written to after its release.
  if (highlighted_.erase(line) > 0) line->flags &= static_cast<uint16_t>(~kLineInBlock);
  // With highlightAt_ null, AdvanceHighlight starts again from BlockBegin.
  if (highlightAt_ == line) highlightPending_ = true, highlightAt_ = nullptr;
  line->flags &= static_cast<uint16_t>(~kLineHasMarker);
  if (blockMoved) BlockChanged();
  ++textVersion_;
  ++structureVersion_;
}

// Does not unlink: the line must already be out of its chain, or the whole chain must be going, as
// in FreeText.
void Editor::FreeLine(TextLine* line, TextPosition replacement) {
  ForgetLine(line, replacement);
  Memory.Free(line);
}

// Keeps the line for undelete, newest at the back. Its links are reused here, so it must be
// unlinked first.
void Editor::DisposeLine(TextLine* line) {
  ForgetLine(line);
  line->flags = 0;
  // A limit of 0 has to leave here: the loop below would never end, since an empty list still has
  // size >= 0.
  if (UndoLimit == 0) {
    Memory.Free(line);
    return;
  }
  while (static_cast<int>(DeletedLines.size()) >= UndoLimit) DropOldestDeletedLine();
  line->prev = nullptr;
  // Each deleted line points to the one deleted before it: after A and then B, B's next is A.
  line->next = DeletedLines.empty() ? nullptr : DeletedLines.back();
  DeletedLines.push_back(line);
}

void Editor::DropOldestDeletedLine() {
  if (DeletedLines.empty()) return;
  Memory.Free(DeletedLines.front());
  DeletedLines.erase(DeletedLines.begin());
  // The new oldest line still pointed to the one just freed.
  if (!DeletedLines.empty()) DeletedLines.front()->next = nullptr;
}

// Moves positions along with text that goes to another line. With fromCol 5 and delta -4, a
// position at column 7 lands at column 3 of the target. The in-block flags are left to
// RefreshBlockFlag.
void Editor::CarryPositions(TextLine* from, int fromCol, TextLine* to, int delta) {
  bool blockMoved = false;
  ForEachMovingPosition([&](TextPosition& position, bool isBlockEnd) {
    if (position.line != from || position.col < fromCol) return;
    position.line = to;
    position.col = std::max(position.col + delta, 1);
    if (isBlockEnd) blockMoved = true;
  });
  RefreshMarkerFlag(from);
  RefreshMarkerFlag(to);
  if (blockMoved) RedrawNeeded = true;
}

void Editor::RefreshBlockFlag(TextLine* line) {
  // While the highlight walk is pending it sets the flags itself.
  if (line == nullptr || highlightPending_) return;
  const bool shown = !BlockHidden && BlockBegin.line != nullptr && BlockEnd.line != nullptr &&
                     !(BlockBegin.line == BlockEnd.line && BlockBegin.col >= BlockEnd.col);
  const TextLine* above = line->prev;
  // A line is inside if it starts the block or continues it from the line above. The answer relies
  // on the flag above being right, so several lines must be refreshed from top to bottom.
  const bool inside = shown && (line == BlockBegin.line ||
                                (above != nullptr && (above->flags & kLineInBlock) != 0 &&
                                 above != BlockEnd.line));
  if (inside == ((line->flags & kLineInBlock) != 0)) return;
  if (inside) {
    line->flags |= kLineInBlock;
    highlighted_.insert(line);
  } else {
    line->flags &= static_cast<uint16_t>(~kLineInBlock);
    highlighted_.erase(line);
  }
  RedrawNeeded = true;
}

// Looks through all the markers, because another one may remain on the line after one has left.
// DrawTextRow draws digits only where this flag is set.
void Editor::RefreshMarkerFlag(TextLine* line) {
  if (line == nullptr) return;
  const bool marked = std::any_of(TextMarkers.begin(), TextMarkers.end(),
                                  [line](const TextPosition& m) { return m.line == line; });
  if (marked) {
    line->flags |= kLineHasMarker;
  } else {
    line->flags &= static_cast<uint16_t>(~kLineHasMarker);
  }
}

void Editor::FreeText(TextLine* anyLine) {
  if (anyLine == nullptr) return;
  TextLine* line = FirstLineFrom(anyLine);
  while (line != nullptr) {
    // Fetched first, because the line is gone after FreeLine.
    TextLine* next = line->next;
    FreeLine(line);
    line = next;
  }
}

// Builds the new chain completely before touching the window, so an empty list or a failed first
// line leaves the old text in place. If memory runs out later, the lines made so far become the
// text.
void Editor::SetText(EditWindow& window, const std::vector<std::string>& lines) {
  TextLine* first = nullptr;
  TextLine* last = nullptr;
  for (const std::string& text : lines) {
    const int length = std::min<int>(static_cast<int>(text.size()), kMaxLineChars);
    // Sized as a line read from a file: room for its length + 1.
    Memory.readingFile = true;
    TextLine* line = NewLine(std::min(length + 1, kMaxLineChars));
    Memory.readingFile = false;
    if (line == nullptr) break;
    std::memcpy(&line->At(1), text.data(), static_cast<std::size_t>(length));
    if (last == nullptr) {
      first = line;
    } else {
      last->next = line;
      line->prev = last;
    }
    last = line;
  }
  if (first == nullptr) return;
  loadIntoFirst_ = false;
  // The old start is reached through topLine, so it must be found before topLine is replaced.
  TextLine* old = FirstLineOf(window);
  window.topLine = first;
  window.currentLine = first;
  window.cursorRow = 1;
  window.cursorCol = 1;
  window.leftCol = 1;
  window.modified = false;
  window.count = {true, first, 1, 0};
  bool shared = false;
  ForEachWindow([&](EditWindow& other) {
    if (&other != &window && other.fileId == window.fileId) shared = true;
  });
  // Another window with the same fileId may still show the old lines, so they are freed only when
  // there is none.
  if (!shared) FreeText(old);
  ++textVersion_;
  TakeSnapshot();
  RedrawNeeded = true;
}

// ---- After edits.

void Editor::TextChanged() {
  if (CurrentWindow == nullptr) return;
  CurrentWindow->modified = true;
  ++textVersion_;
  if (edit_.inCommand) {
    edit_.edited = true;  // settled after the command
    return;
  }
  ForEachWindowOnText(CurrentWindow->fileId, [&](EditWindow& window) {
    // Outside a command there is no record of what changed, so the other windows must count again.
    if (&window != CurrentWindow) window.count.known = false;
  });
}

void Editor::BeginCommand() {
  // A command run from inside another one: the outer edits count as a
  // change anywhere in their text.
  if (edit_.inCommand && edit_.edited) {
    ForEachWindowOnText(edit_.fileId, [](EditWindow& window) { window.count.known = false; });
  }
  edit_ = {};
  edit_.inCommand = true;
  // The line, its length and the structure version at the start let SettleOtherCounts recognise an
  // edit confined to one line.
  edit_.structure = structureVersion_;
  if (CurrentWindow == nullptr) return;
  edit_.fileId = CurrentWindow->fileId;
  edit_.window = CurrentWindow;
  edit_.line = CurrentWindow->currentLine;
  edit_.length = LineLength(edit_.line);
}

// Spares other windows on the text a full recount when only the current line's length changed. If
// it grew from 10 to 14, windows on later lines add 4 to their lineStart, and those on the same or
// earlier lines stay as they are. Otherwise their counts become unknown and Idle walks again.
void Editor::SettleOtherCounts() {
  edit_.inCommand = false;
  if (!edit_.edited) return;
  edit_.edited = false;
  EditWindow* here = CurrentWindow;
  const bool oneLine = here != nullptr && here == edit_.window && here->currentLine == edit_.line &&
                       structureVersion_ == edit_.structure && here->count.known &&
                       here->count.line == here->currentLine;
  const long delta = oneLine ? LineLength(here->currentLine) - edit_.length : 0;
  ForEachWindowOnText(edit_.fileId, [&](EditWindow& window) {
    if (&window == here) return;
    EditWindow::LineCount& count = window.count;
    if (!oneLine || !count.known || count.line != window.currentLine) {
      count.known = false;
    } else if (count.number > here->count.number) {
      count.lineStart += delta;
    }
  });
}

// For changes that may have touched lines anywhere: every window on the text recounts and has its
// cursor row put right.
void Editor::TextReshaped(int fileId) {
  ++textVersion_;
  ++structureVersion_;
  ForEachWindowOnText(fileId, [&](EditWindow& window) {
    window.count.known = false;
    KeepCursorOnScreen(window);
  });
  RedrawNeeded = true;
}

// Clears the flags through the highlighted_ set, without a walk over the text; AdvanceHighlight
// then sets them afresh in idle steps.
void Editor::BlockChanged() {
  for (TextLine* line : highlighted_) line->flags &= static_cast<uint16_t>(~kLineInBlock);
  highlighted_.clear();
  highlightPending_ = true;
  highlightAt_ = nullptr;
  RedrawNeeded = true;
}

void Editor::UnsetBlock() {
  BlockBegin = {};
  BlockEnd = {};
  BlockChanged();
}

// A hidden block counts as none. For ends on different lines it follows the chain from the
// beginning, so an end that lies above the beginning gives false.
bool Editor::BlockExists() const {
  if (BlockHidden || BlockBegin.line == nullptr || BlockEnd.line == nullptr) return false;
  if (BlockBegin.line == BlockEnd.line) return BlockBegin.col < BlockEnd.col;
  for (const TextLine* line = BlockBegin.line->next; line != nullptr; line = line->next) {
    if (line == BlockEnd.line) return true;
  }
  return false;
}

void Editor::TakeSnapshot() {
  LineSnapshot.taken = false;
  if (CurrentWindow == nullptr || CurrentWindow->currentLine == nullptr) return;
  TextLine* line = CurrentWindow->currentLine;
  LineSnapshot.taken = true;
  LineSnapshot.source = line;
  // Columns past the line's capacity read as blanks, and index 0 stays unused so that indexes
  // match columns.
  LineSnapshot.chars.fill(' ');
  const int copy = std::min(line->capacity, kMaxCapacity);
  std::memcpy(LineSnapshot.chars.data() + 1, &line->At(1), static_cast<std::size_t>(copy));
  LineSnapshot.flags = line->flags;
  LineSnapshot.cursorCol = CurrentWindow->cursorCol;
  LineSnapshot.blockBegin.reset();
  LineSnapshot.blockEnd.reset();
  // Block ends are kept only when they lie on this line; an empty value means the end was
  // elsewhere.
  if (BlockBegin.line == line) LineSnapshot.blockBegin = BlockBegin;
  if (BlockEnd.line == line) LineSnapshot.blockEnd = BlockEnd;
}

}  // namespace tarn
