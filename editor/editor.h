// The editor: up to six stacked windows over texts held as linked lines,
// the stored positions every edit keeps right, the key table, the typeahead
// ring, the prompt line and the background work between keys. One Editor
// is the editor's whole state; tests make a fresh one per case.
//
// Other parts of tarn05k plug in through editor_seams.h. The shell drives
// the editor with RunKeyboardLoop (or HandleKey and Idle); the serial
// terminal narrows the editor's screen area with SetEditorLastRow.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "editor/command_codes.h"
#include "editor/edit_window.h"
#include "editor/editor_config.h"
#include "editor/editor_seams.h"
#include "editor/key_table.h"
#include "editor/message_table.h"
#include "editor/text_line.h"
#include "editor/typeahead_ring.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace tarn {

inline constexpr int kMaxWindows = 6;
inline constexpr int kWindowRecords = 7;
inline constexpr int kPromptRow = 1;

struct TextPosition {
  TextLine* line = nullptr;
  int col = 1;
  bool operator==(const TextPosition&) const = default;
};

// A copy of the current line as it was when the cursor arrived on it.
struct LineSnapshot {
  bool taken = false;
  TextLine* source = nullptr;
  std::array<char, kMaxCapacity + 1> chars{};
  uint16_t flags = 0;
  int cursorCol = 1;
  std::optional<TextPosition> blockBegin;  // block ends that lay on the line
  std::optional<TextPosition> blockEnd;
};

// The last text entered at each prompt, offered again next time.
struct PromptMemories {
  std::string searchText;
  std::string replaceText;
  std::string searchOptions;
  std::string readFile;
  std::string writeBlock;
  std::string addWindow;
};

// Word movement and word marking: digits, letters, '"', '%', ';', '?',
// '@', '_', '|' and 128..254.
bool IsWordChar(uint8_t ch);

enum class YesNo { kYes, kNo, kAbort };

// The most characters a prompt field of that width takes beside the prompt.
int PromptFieldChars(std::string_view prompt, int width);
// The width the file name prompts ask for.
inline constexpr int kPathnamePromptWidth = 66;

class Editor {
 public:
  Editor(plat::Screen& screen, plat::Keyboard& keyboard,
         const EditorConfig& editorConfig = kEditorConfigBlock,
         const ScreenConfig& screenConfig = kScreenConfigBlock,
         const KeyTableBlock& keyTable = kKeyTableBlock);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // ---- Seams (editor_seams.h).
  void AddExtension(EditorExtension* extension);
  void SetShell(ShellCommands* shell) { shell_ = shell; }

  // ---- Driving the editor.
  // Opens the first window over rows EditorFirstRow..EditorLastRow; the
  // add-window command then loads into it without splitting.
  EditWindow* OpenFirstWindow();
  // Keys and background work until the last window closes (QuitEditor).
  void RunKeyboardLoop();
  // Handles every key waiting (keyboard and ring), then the background
  // work; returns at once when nothing waits. Tests and the shell use it.
  void ProcessWaitingKeys();
  void HandleKey(uint8_t key);
  void Dispatch(int code);
  // Background work in small steps; true while some remains (a key came).
  bool Idle();

  // ---- Keyboard and typeahead.
  // Moves waiting keys into the ring (at most 6), reads the Alt state.
  void PollKeyboard();
  bool KeyWaiting();
  // The next key byte, waiting for one (the screen is shown first).
  uint8_t ReadKeyByte();
  // A whole key: an extended key's two bytes come as one.
  plat::Key ReadKey();
  void PushBackKey(uint8_t key);
  // Pushes text back as stuffed keys (it is read first, first byte first).
  void StuffKeys(std::string_view keys);
  bool StuffedPending() const { return TypeaheadRing.StuffedCount > 0; }
  // For interruptible operations: polls the keyboard; true once the abort
  // key was seen ("Command aborted" has then been shown).
  bool CheckAbort();
  void BeginInterruptible() { interruptible_ = true; }
  void EndInterruptible() { interruptible_ = false; }

  // ---- Line operations.
  TextLine* FirstLineOf(const EditWindow& window) const;
  // A new blank line, or nullptr after reporting "Line too long" or
  // "Insufficient memory".
  TextLine* NewLine(int n);
  // True when the line can hold n characters; else reports why.
  bool EnsureRoom(TextLine& line, int n, bool keepText = true);
  // Opens count blanks at col and moves the stored positions on the line
  // at or after col with the text.
  void InsertBlanks(TextLine& line, int col, int count);
  // Removes count characters at col (the rest moves left, blanks fill in);
  // positions right of the removed part move left, those inside go to col.
  void RemoveChars(TextLine& line, int col, int count);
  void LinkAfter(TextLine* line, TextLine* newLine);
  // Takes a line out of its text (it must have a neighbour): windows that
  // show it move to `neighbour` (by default the next line, else the
  // previous one) first.
  void UnlinkLine(TextLine* line, TextLine* neighbour = nullptr);
  // Sets the block ends to nil (the block is unset).
  void UnsetBlock();
  // A removed line to DeletedLines (clearing its markers), or freed when
  // UndoLimit is 0.
  void DisposeLine(TextLine* line);
  // A removed line freed at once; positions on it go to replacement.
  void FreeLine(TextLine* line, TextPosition replacement = {});
  // Every stored position on a line that leaves the text goes to
  // replacement (or is cleared); windows must already have moved away.
  void ForgetLine(TextLine* line, TextPosition replacement = {});
  // Moves the stored positions on `from` at columns >= fromCol to `to`
  // with their columns changed by delta (splitting and joining lines).
  void CarryPositions(TextLine* from, int fromCol, TextLine* to, int delta);
  // Block ends and markers on the line at columns >= fromCol move by delta
  // (never below column 1).
  void ShiftPositions(TextLine* line, int fromCol, int delta);
  void RefreshMarkerFlag(TextLine* line);
  // Sets the block flag of a line that was just made or changed by a split,
  // a join or a restore, from its neighbour above, without a walk over the
  // block (the flags of the other lines are right).
  void RefreshBlockFlag(TextLine* line);

  // ---- Windows.
  EditWindow* OpenWindow(int topRow, int rows, const std::string& fileName);
  // Halves a window for a new one; false after "Window size too small".
  bool SplitForNewWindow();
  void CloseWindow(EditWindow* window);
  void NextWindow();
  void PreviousWindow();
  void ResizeWindows();
  // false after "Marker has not been set" / "Marker not found".
  bool GoToPosition(TextPosition position);
  int OpenWindowCount() const { return openWindows_; }
  // Windows showing the same text as window (window included).
  template <typename Visit>
  void ForEachWindowOnText(int fileId, Visit visit);
  template <typename Visit>
  void ForEachWindow(Visit visit);
  // The window shows other's text from now on (its own text is freed
  // unless another window shows it): cursor at other's top line, row 1,
  // column 1; the name and the modified mark come along.
  void AttachToText(EditWindow& window, const EditWindow& other);
  // Replaces a fresh window's text with these lines (not modified).
  void SetText(EditWindow& window, const std::vector<std::string>& lines);
  // Moves the current window's cursor to line n (after an assembly error):
  // the line on the first text row, then two lines of context above it.
  void ShowLineNumber(long n);

  // ---- After edits (also for the extensions).
  // The current window's text changed: modified, and other windows on the
  // text recount their line and byte.
  void TextChanged();
  // Lines of a text were moved, inserted or removed elsewhere than at the
  // cursor: every window on it recounts and re-derives its top line.
  void TextReshaped(int fileId);
  // The block ends or BlockHidden changed: the highlight is redone.
  void BlockChanged();
  // Whether the block exists: shown, both ends set, BlockEnd after
  // BlockBegin (a walk from BlockBegin's line).
  bool BlockExists() const;
  // Keeps every window's cursor row inside its text rows.
  void KeepCursorsOnScreen();
  void KeepCursorOnScreen(EditWindow& window);
  void TakeSnapshot();
  // The cursor moves to the next / previous line (the line count follows).
  void StepDown(EditWindow& window);
  void StepUp(EditWindow& window);
  // The cursor jumps to a line whose number is unknown.
  void JumpTo(EditWindow& window, TextLine* line);
  // The window's "Line" and "Byte" brought up to date now (a walk when the
  // count was lost), for commands that show or use them.
  void UpdateLineCount(EditWindow& window);

  // ---- Screen.
  void RedrawAll();
  void DrawWindow(EditWindow& window);
  void DrawFunctionKeyLine();
  void ShowMessage(std::string_view text);
  void ClearPromptLine();
  void ShowError(int number);
  void SetEditorLastRow(int row);
  void SetEditorFirstRow(int row);
  uint8_t Attr(int slot) const;
  // A found string: drawn in the window-status colour until the next key.
  void ShowFoundString(TextLine* line, int col, int length);
  // Places the cursor of the current window and shows the screen.
  void ShowScreen();

  // ---- Prompt line.
  std::optional<std::string> PromptInput(std::string_view prompt, int width,
                                         const std::string& text);
  YesNo AskYesNo(std::string_view text);
  // A number typed at a prompt showing value; "+n"/"-n" change the value.
  // nullopt for an abort, an empty answer, a value outside low..high or
  // text that is no number ("Invalid integer").
  std::optional<long> AskNumber(std::string_view prompt, long value, long low, long high);

  // ---- The editor's state (names as the tool's documents use them).
  EditorConfig Config;
  ScreenConfig ScreenSetup;
  KeyTable Keys;
  LineMemory Memory;
  std::array<EditWindow, kWindowRecords> WindowRecords;
  EditWindow* WindowPool = nullptr;  // free records, linked by next
  EditWindow* FirstWindow = nullptr;
  EditWindow* CurrentWindow = nullptr;
  TextPosition BlockBegin;
  TextPosition BlockEnd;
  bool BlockHidden = true;
  std::array<TextPosition, 10> TextMarkers{};
  bool MarkersHidden = false;
  TextPosition PreviousPosition;
  tarn::LineSnapshot LineSnapshot;
  std::vector<TextLine*> DeletedLines;  // front: the oldest
  int UndoLimit = 40;
  tarn::TypeaheadRing TypeaheadRing;
  std::array<uint8_t, kMaxKeysPerEntry + 1> KeySequence{};
  int KeySequenceLength = 0;
  PromptMemories Prompts;
  bool PromptInsert = true;
  int EditorFirstRow = 2;
  int EditorLastRow = 24;
  bool Monochrome = false;

  // Events.
  bool RedrawNeeded = true;
  bool AbortRequested = false;
  bool ErrorShown = false;
  bool QuitEditor = false;
  // The user asked to leave the program (the exit keys): the shell ends.
  bool LeaveRequested = false;
  // The shell's quit answer of the last workbench command.
  bool QuitChosen = false;

  plat::Screen& screen;
  plat::Keyboard& keyboard;

  // ---- Pieces the commands share.
  // Types one character at the cursor (insert or overwrite).
  void TypeChar(uint8_t ch);
  // The abort key is shown as "Command aborted" and sets AbortRequested.
  void ReportAbort();
  // A join or a block command ran: the line snapshot is taken again from
  // the current line after the command.
  void SnapshotAfterCommand() { snapshotNeeded_ = true; }
  unsigned long TextVersion() const { return textVersion_; }
  // The add-window command: a new window (or the start-up one) loaded
  // with the file named at " Pathname of file".
  void AddWindowCommand();
  // The same with the name given instead of typed: a name longer than the
  // prompt takes (an INCLUDE file's full path) opens whole.
  void AddWindowNamed(const std::string& name);
  // The longest name " Pathname of file" takes.
  std::size_t PathnamePromptChars() const;
  bool LoadIntoCurrentWindow(const std::string& name);
  // Frees the oldest line of DeletedLines.
  void DropOldestDeletedLine();

 private:
  bool OpenWindowToAdd();
  void LoadAddedWindow(const std::string& name);
  bool RunExtension(int code);
  void ReportNotAvailable(int code);
  void AfterCommand();
  void BeginCommand();
  void SettleOtherCounts();
  void ShowPendingSequence();
  // Block ends and markers (the positions that move with the characters).
  template <typename Visit>
  void ForEachMovingPosition(Visit visit) {
    visit(BlockBegin, true);
    visit(BlockEnd, true);
    for (TextPosition& marker : TextMarkers) visit(marker, false);
  }
  bool AdvanceLineCount(EditWindow& window, bool giveWayToKeys = true);
  bool AdvanceHighlight();
  void PropagateModified();
  void UpdateCountFields(EditWindow& window);
  void DrawTextRow(const EditWindow& window, int row, const TextLine* line);
  void DrawStatusRow(const EditWindow& window);
  void FreeText(TextLine* anyLine);
  void ReturnToPool(EditWindow* window);

  std::vector<EditorExtension*> extensions_;
  ShellCommands* shell_ = nullptr;
  int openWindows_ = 0;
  int nextFileId_ = 0;
  bool loadIntoFirst_ = false;   // the start-up window takes the first load
  bool interruptible_ = false;
  bool altShown_ = false;
  bool pendingShown_ = false;
  bool dropScanCode_ = false;
  bool cursorOnPrompt_ = false;  // a prompt field holds the cursor while it waits
  struct FoundString {
    TextLine* line = nullptr;
    int col = 0;
    int length = 0;
  } found_;   // the next byte is the scan code of a dropped key   // the prompt line shows a pending sequence
  bool snapshotNeeded_ = false;  // a block command or a join ran
  unsigned long textVersion_ = 0;
  unsigned long structureVersion_ = 0;  // lines linked, unlinked or freed
  // The command in hand, for keeping other windows' line counts: an edit
  // confined to the cursor's line moves only the byte offsets below it.
  struct EditStart {
    bool inCommand = false;
    bool edited = false;
    int fileId = -1;
    EditWindow* window = nullptr;
    TextLine* line = nullptr;
    int length = 0;
    unsigned long structure = 0;
  } edit_;
  // The position before the command in hand; a line freed meanwhile moves it.
  TextPosition commandStart_;
  // Block highlighting: lines flagged, and the walk that flags them.
  std::unordered_set<TextLine*> highlighted_;
  bool highlightPending_ = false;
  TextLine* highlightAt_ = nullptr;
  unsigned long highlightVersion_ = 0;
};

template <typename Visit>
void Editor::ForEachWindow(Visit visit) {
  if (FirstWindow == nullptr) return;
  EditWindow* window = FirstWindow;
  do {
    EditWindow* next = window->next;
    visit(*window);
    window = next;
  } while (window != FirstWindow && window != nullptr && FirstWindow != nullptr);
}

template <typename Visit>
void Editor::ForEachWindowOnText(int fileId, Visit visit) {
  ForEachWindow([&](EditWindow& window) {
    if (window.fileId == fileId) visit(window);
  });
}

}  // namespace tarn
