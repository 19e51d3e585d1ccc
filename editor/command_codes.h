// The command codes the key table produces (0..255). The editor core runs
// the movement, typing, deleting, window and toggle codes; the file, block,
// marker, print and search codes go to the editor's extensions and the
// workbench codes (155..165, 167) to the shell (editor_seams.h).
#pragma once

#include <cstdint>

namespace tarn::cmd {

enum CommandCode : uint8_t {
  // Cursor movement.
  kCharLeft = 0,
  kCharRight = 1,
  kWordLeft = 2,
  kWordRight = 3,
  kLineUp = 4,
  kLineDown = 5,
  kScrollViewBack = 6,  // ^W: the text moves down a row
  kScrollViewOn = 7,    // ^Z: the text moves up a row
  kPageDown = 8,
  kPageUp = 9,
  kTextBegin = 10,
  kTextEnd = 11,
  kLineBegin = 12,
  kLineEnd = 13,
  kWindowTop = 14,
  kWindowBottom = 15,
  kGoToLine = 18,
  kGoToColumn = 19,
  kGoToPrevious = 21,
  // Typing and deleting.
  kRestoreDeletedLine = 22,
  kRestoreLine = 23,
  kTab = 24,
  kLiteral = 25,
  kNewLine = 26,
  kSplitLine = 27,
  kDeleteChar = 28,
  kDeleteLeft = 29,
  kDeleteWordRight = 30,
  kDeleteToLineEnd = 31,
  kDeleteLine = 32,
  // Search.
  kFind = 34,
  kFindReplace = 35,
  kRepeatFind = 37,
  // Files.
  kExitF5 = 39,
  kExitAltX = 40,
  kExitQuit = 41,
  kReadFile = 42,
  kSaveFile = 43,
  kWriteBlock = 44,
  kSaveAndClose = 45,
  // Windows.
  kAddWindow = 46,
  kResizeWindows = 47,
  kNextWindow = 49,
  // Blocks and markers.
  kPrintBlock = 51,
  kMarkBlockBegin = 52,
  kMarkBlockEnd = 53,
  kGoBlockBegin = 54,
  kGoBlockEnd = 55,
  kCopyBlock = 56,
  kMoveBlock = 57,
  kDeleteBlock = 58,
  kHideBlock = 59,
  kMarkWord = 60,
  kHideMarkers = 61,
  kSetMarker0 = 62,  // .. 71 for markers 0..9
  kSetMarker9 = 71,
  kGoMarker0 = 72,   // .. 81
  kGoMarker9 = 81,
  // Toggles and utilities.
  kShowVersion = 104,
  kShowFreeMemory = 105,
  kToggleInsert = 106,
  kToggleIndent = 107,
  kToggleTabs = 108,
  kChangeDirectory = 127,
  kSetUndoLimit = 133,
  kSetDefaultExtension = 135,
  kSaveAs = 151,
  kPreviousWindow = 153,
  // Workbench commands, run by the shell.
  kAssemble = 155,
  kMenu = 157,
  kLoad = 158,
  kShellSave = 159,
  kStuffStartName = 160,
  kHelp = 161,
  kDosShell = 162,
  kTerminal = 163,
  kSimulator = 165,
  kShiftF7 = 166,  // bound, does nothing
  kBoardProgram = 167,
  kAbort = 192,
};

// Codes 155..165 and 167 belong to the shell.
constexpr bool IsWorkbenchCode(int code) {
  return (code >= kAssemble && code <= kSimulator) || code == kBoardProgram;
}

}  // namespace tarn::cmd
