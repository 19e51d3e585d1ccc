// Drawing: text rows with the block and marker highlights, the window
// status rows, the function-key line and the prompt line. Everything goes
// into the screen's cells; the display shows only the cells that changed.
#include <algorithm>
#include <string>

#include "editor/editor.h"

namespace tarn {
namespace {

struct KeyLabel {
  const char* key;
  const char* label;
};

constexpr KeyLabel kNormalKeys[] = {
    {"F1", "-Help "}, {"F2", "-Save "}, {"F3", "-Load "},       {"F4", "-Assemble "},
    {"F5", "-Exit "}, {"F6", "-ZEV "},  {"F7", "-Comm "},       {"F9", "-DOS shell "},
    {"F10", "-Menu "},
};

constexpr KeyLabel kAltKeys[] = {
    {"ALT:F1", "-Next "},    {"ALT:F2", "-Previous  "}, {"ALT:F3", "-Add  "},
    {"ALT:F4", "-Resize  "}, {"ALT:X", "-Close "},
};

}  // namespace

uint8_t Editor::Attr(int slot) const { return SlotAttr(ScreenSetup, Monochrome, slot); }

// Paints in layers, each over the one before: plain text, block, found string, marker digits.
// Columns count from 1, and leftCol is the text column shown at the left edge.
void Editor::DrawTextRow(const EditWindow& window, int row, const TextLine* line) {
  const int screenRow = window.firstTextRow + row - 1;
  const uint8_t normal = Attr(kNormalText);
  std::string cells(plat::kScreenCols, ' ');
  if (line != nullptr) {
    const int last = std::min(LineLength(line), kMaxLineChars);
    for (int col = window.leftCol; col <= last && col < window.leftCol + plat::kScreenCols; ++col) {
      cells[static_cast<std::size_t>(col - window.leftCol)] = line->At(col);
    }
  }
  screen.WriteAt(screenRow, 1, cells, normal);
  // A row below the end of the text has been blanked by now and has no highlights.
  if (line == nullptr) return;
  if ((line->flags & kLineInBlock) != 0 && !BlockHidden) {
    int from = 1;
    int to = plat::kScreenCols;
    if (line == BlockBegin.line) from = std::max(BlockBegin.col - window.leftCol + 1, 1);
    // The block's end column is exclusive: with leftCol 1, a block from column 3 to 6 on one line
    // lights columns 3 to 5. Lines between the two ends are lit over the full width.
    if (line == BlockEnd.line) to = std::min(BlockEnd.col - 1 - window.leftCol + 1, to);
    if (to >= from) screen.WriteAttrAt(screenRow, from, to - from + 1, Attr(kMarkedBlock));
  }
  if (line == found_.line) {
    const int from = std::max(found_.col - window.leftCol + 1, 1);
    // Inclusive last column: a string of 4 found at column 10, with leftCol 1, lights 10 to 13.
    const int to = std::min(found_.col + found_.length - 1 - window.leftCol + 1, plat::kScreenCols);
    if (to >= from) screen.WriteAttrAt(screenRow, from, to - from + 1, Attr(kWindowStatus));
  }
  if ((line->flags & kLineHasMarker) != 0 && !MarkersHidden) {
    // The digit covers the character in the screen cells only; the text keeps it. When two markers
    // share a position, the higher digit is drawn last and shows.
    for (int n = 0; n < 10; ++n) {
      const TextPosition& marker = TextMarkers[static_cast<std::size_t>(n)];
      const int col = marker.col - window.leftCol + 1;
      if (marker.line != line || col < 1 || col > plat::kScreenCols) continue;
      screen.WriteAt(screenRow, col, std::string(1, static_cast<char>('0' + n)), Attr(kWindowStatus));
    }
  }
}

// The highlight lasts until the next key, when HandleKey clears found_.
void Editor::ShowFoundString(TextLine* line, int col, int length) {
  found_ = {line, col, length};
  RedrawNeeded = true;
}

// Fields sit at fixed columns and are written left to right, so a later one overwrites a number
// that has grown into it. Cutting the name to 17 characters ends it at column 21, clear of "Line"
// at 23.
void Editor::DrawStatusRow(const EditWindow& window) {
  std::string row(plat::kScreenCols, ' ');
  auto put = [&row](int col, const std::string& text) {
    for (std::size_t i = 0; i < text.size() && col - 1 + i < row.size(); ++i) {
      row[static_cast<std::size_t>(col - 1) + i] = text[i];
    }
  };
  put(5, BaseName(window.fileName).substr(0, 17));
  put(23, "Line");
  put(28, std::to_string(window.lineNumber));
  put(34, "Col");
  put(38, std::to_string(window.cursorCol));
  put(42, "Byte");
  put(47, std::to_string(window.byteOffset));
  put(56, window.insertMode ? "Insert" : "Over");
  if (window.autoIndent) put(65, "Indent");
  if (window.fixedTabs) put(72, "Tab");
  if (window.modified) put(76, "Save");
  screen.WriteAt(window.topRow, 1, row, Attr(kWindowStatus));
}

void Editor::DrawWindow(EditWindow& window) {
  const TextLine* line = window.topLine;
  for (int row = 1; row <= window.TextRows(); ++row) {
    DrawTextRow(window, row, line);
    // Once the text runs out, line stays null and the remaining rows are drawn blank.
    if (line != nullptr) line = line->next;
  }
  DrawStatusRow(window);
}

void Editor::DrawFunctionKeyLine() {
  const int row = EditorLastRow + 1;
  // When the editor area reaches down to the last screen row, there is no room for the key line.
  if (row > plat::kScreenRows) return;
  const uint8_t normal = Attr(kNormalText);
  const uint8_t keyAttr = Attr(kMarkedBlock);
  screen.WriteAt(row, 1, std::string(plat::kScreenCols, ' '), normal);
  int col = 1;
  auto put = [&](const char* text, uint8_t attr) {
    const std::string piece(text);
    screen.WriteAt(row, col, piece, attr);
    col += static_cast<int>(piece.size());
  };
  if (altShown_) {
    put(" WINDOWS:  ", normal);
    for (const KeyLabel& pair : kAltKeys) put(pair.key, keyAttr), put(pair.label, normal);
  } else {
    for (const KeyLabel& pair : kNormalKeys) put(pair.key, keyAttr), put(pair.label, normal);
  }
}

void Editor::ShowMessage(std::string_view text) {
  std::string row(text.substr(0, plat::kScreenCols));
  // Padding to the full width wipes what a longer message left behind.
  row.resize(plat::kScreenCols, ' ');
  screen.WriteAt(kPromptRow, 1, row, Attr(kPromptLine));
}

void Editor::ClearPromptLine() { ShowMessage(""); }

// Blocks until Esc (27) is read and discards other keys. Typeahead is flushed first so that keys
// struck before the message appeared cannot answer it.
void Editor::ShowError(int number) {
  TypeaheadRing.Flush();
  ErrorShown = true;
  ShowMessage(MessageText(number) + "-" + MessageText(msg::kPressEsc));
  // The Esc that answers the message is no abort of the command in hand.
  const bool interruptible = interruptible_;
  interruptible_ = false;
  while (ReadKeyByte() != 27) {
  }
  // Puts back the earlier value instead of true, since the caller may already have switched
  // interruption off.
  interruptible_ = interruptible;
  ClearPromptLine();
}

// Scrolls each window sideways just far enough to show its cursor, then draws it. From leftCol 1,
// a cursor at column 100 gives leftCol 21, which puts it on screen column 80.
void Editor::RedrawAll() {
  if (CurrentWindow == nullptr) return;
  ForEachWindow([&](EditWindow& window) {
    if (window.cursorCol < window.leftCol) {
      window.leftCol = window.cursorCol;
    } else if (window.cursorCol > window.leftCol + 78) {
      window.leftCol = window.cursorCol - 79;
    }
    if (window.leftCol < 1) window.leftCol = 1;
    DrawWindow(window);
  });
  DrawFunctionKeyLine();
  RedrawNeeded = false;
}

// Places the cursor for the current window, unless a prompt holds it, and then flushes the cells
// in either case.
void Editor::ShowScreen() {
  if (CurrentWindow != nullptr && !cursorOnPrompt_) {
    const EditWindow& window = *CurrentWindow;
    screen.SetCursor(window.firstTextRow + window.cursorRow - 1,
                     window.cursorCol - window.leftCol + 1 + window.textIndent);
    screen.SetCursorShape(window.insertMode ? plat::CursorShape::kBlock
                                            : plat::CursorShape::kUnderline);
    screen.ShowCursor();
  }
  screen.Flush();
}

}  // namespace tarn
