// An editor window: one status row and the text rows below it, showing one
// text. Windows with equal fileId show the same lines.
#pragma once

#include <string>

#include "editor/text_line.h"

namespace tarn {

struct EditWindow {
  EditWindow* next = nullptr;  // open windows: circular, in screen order
  EditWindow* prev = nullptr;
  int topRow = 2;              // the status row
  int bottomRow = 24;
  int firstTextRow = 3;        // topRow + 1
  std::string fileName = "NONAME.ASM";
  bool insertMode = true;
  bool autoIndent = true;
  bool fixedTabs = false;
  bool modified = false;
  int cursorRow = 1;           // within the text rows
  int cursorCol = 1;           // 1..200
  long lineNumber = 1;         // shown as "Line"
  long byteOffset = 1;         // shown as "Byte"
  TextLine* topLine = nullptr;
  TextLine* currentLine = nullptr;
  int fileId = 0;
  int leftCol = 1;
  int textIndent = 0;

  // Where the line count stands for currentLine: its number and the offset
  // of its first character's line start, kept by the movement steps so
  // that "Line" and "Byte" never need a walk over the whole text per key.
  struct LineCount {
    bool known = false;
    TextLine* line = nullptr;
    long number = 1;
    long lineStart = 0;  // bytes before the line in the saved file
  } count;
  // A resumable walk back to the first line for when the count is lost.
  struct CountWalk {
    TextLine* target = nullptr;
    TextLine* at = nullptr;
    long lines = 0;
    long bytes = 0;
    unsigned long version = 0;
  } walk;

  int TextRows() const { return bottomRow - firstTextRow + 1; }
  int LastTextRow() const { return bottomRow; }
  void SetTopRow(int row) {
    topRow = row;
    firstTextRow = row + 1;
  }
};

// The file name without its folder, as the status row shows it.
std::string BaseName(const std::string& path);

}  // namespace tarn
