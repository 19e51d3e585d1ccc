// Key interpretation and command dispatch: printable keys are typed, the
// rest gather into a sequence that the key table turns into a command code.
#include <string>

#include "editor/core_commands.h"
#include "editor/editor.h"

namespace tarn {
namespace {

struct MissingCommand {
  int from;
  int to;
  const char* what;
};

// What a code does, for the message shown while no part of the program
// has plugged that command in yet.
constexpr MissingCommand kMissingCommands[] = {
    {34, 35, "Find and replace"}, {37, 37, "Repeat find"},      {39, 41, "Exit"},
    {42, 42, "Read file"},        {43, 43, "Save"},             {44, 44, "Write block"},
    {45, 45, "Save and close"},   {51, 51, "Print block"},      {52, 61, "Block commands"},
    {62, 81, "Markers"},          {127, 127, "Change directory"}, {135, 135, "Default extension"},
    {151, 151, "Save as"},        {155, 155, "Assemble"},       {157, 157, "Menu"},
    {158, 158, "Load"},           {159, 159, "Save"},           {160, 160, "Reopen start file"},
    {161, 161, "Help"},           {162, 162, "DOS shell"},      {163, 163, "Serial terminal"},
    {165, 165, "Simulator"},      {167, 167, "Board program"},  {156, 164, "This command"},
};

bool Printable(uint8_t key) { return (key >= 32 && key <= 126) || key >= 128; }

}  // namespace

void Editor::HandleKey(uint8_t key) {
  // The scan code of an extended key that broke a sequence goes with it.
  if (found_.line != nullptr) {
    found_ = {};
    RedrawNeeded = true;
  }
  if (dropScanCode_) {
    dropScanCode_ = false;
    return;
  }
  if (KeySequenceLength == 0 && Printable(key)) {
    if (CurrentWindow == nullptr) return;
    loadIntoFirst_ = false;
    commandStart_ = {CurrentWindow->currentLine, CurrentWindow->cursorCol};
    BeginCommand();
    TypeChar(key);
    AfterCommand();
    return;
  }
  if (KeySequenceLength > 0) key = FoldKey(KeySequence[KeySequenceLength - 1], key);
  KeySequence[static_cast<std::size_t>(KeySequenceLength++)] = key;
  uint8_t code = 0;
  const KeyMatch match = Keys.Match(KeySequence.data(), KeySequenceLength, &code);
  if (match == KeyMatch::kFound) {
    KeySequenceLength = 0;
    if (pendingShown_) ClearPromptLine();
    pendingShown_ = false;
    Dispatch(code);
  } else if (match == KeyMatch::kIncomplete &&
             KeySequenceLength < static_cast<int>(KeySequence.size())) {
    if (!KeyWaiting()) ShowPendingSequence();
  } else {
    dropScanCode_ = key == 0 && KeySequenceLength > 1;
    KeySequenceLength = 0;
    pendingShown_ = false;
    ClearPromptLine();
  }
}

void Editor::ShowPendingSequence() {
  std::string text;
  for (int i = 0; i < KeySequenceLength; ++i) {
    const uint8_t byte = KeySequence[static_cast<std::size_t>(i)];
    if (byte == 0) {
      text += '+';
      ++i;  // the scan code belongs to the "+"
    } else if (byte < 32) {
      text += '^';
      text += static_cast<char>(byte + 64);
    } else {
      text += static_cast<char>(byte);
    }
  }
  ShowMessage(text);
  pendingShown_ = true;
  ShowScreen();
}

void Editor::Dispatch(int code) {
  if (CurrentWindow == nullptr && code != cmd::kAddWindow) return;
  // Only the first command after start-up may load into the first window.
  if (code != cmd::kAddWindow) loadIntoFirst_ = false;
  if (CurrentWindow != nullptr) {
    commandStart_ = {CurrentWindow->currentLine, CurrentWindow->cursorCol};
  } else {
    commandStart_ = {};
  }
  BeginCommand();
  if (CoreCommand run = FindCoreCommand(code)) {
    run(*this);
  } else if (cmd::IsWorkbenchCode(code)) {
    if (shell_ != nullptr) {
      QuitChosen = shell_->WorkbenchCommand(*this, code);
    } else {
      ReportNotAvailable(code);
    }
  } else if (!RunExtension(code)) {
    if (code >= cmd::kExitF5 && code <= cmd::kExitQuit) {
      // Until the file layer asks to save, the exit keys close the window.
      CloseWindow(CurrentWindow);
      LeaveRequested = true;
    } else {
      ReportNotAvailable(code);
    }
  }
  AfterCommand();
}

bool Editor::RunExtension(int code) {
  for (EditorExtension* extension : extensions_) {
    if (!extension->RunCommand(*this, code)) continue;
    // The extension may have moved lines anywhere: counts are redone, and
    // after a block command the line snapshot is taken again.
    if (code >= cmd::kMarkBlockBegin && code <= cmd::kMarkWord) snapshotNeeded_ = true;
    ++textVersion_;
    ForEachWindow([](EditWindow& window) { window.count.known = false; });
    KeepCursorsOnScreen();
    return true;
  }
  return false;
}

void Editor::ReportNotAvailable(int code) {
  for (const MissingCommand& missing : kMissingCommands) {
    if (code < missing.from || code > missing.to) continue;
    ShowMessage(std::string(" Not available yet: ") + missing.what);
    return;
  }
}

void Editor::AfterCommand() {
  SettleOtherCounts();
  AbortRequested = false;
  ErrorShown = false;
  // Where the cursor was before the command (a line freed meanwhile has
  // moved it to the line that took its text).
  const TextPosition before = commandStart_;
  // Other windows on an edited text keep their cursor rows right.
  KeepCursorsOnScreen();
  if (CurrentWindow != nullptr && CurrentWindow->currentLine != nullptr) {
    const TextPosition now{CurrentWindow->currentLine, CurrentWindow->cursorCol};
    if (before.line != nullptr && now != before) PreviousPosition = before;
    if (now.line != before.line || snapshotNeeded_) TakeSnapshot();
  }
  snapshotNeeded_ = false;
  commandStart_ = {};
  if (!StuffedPending()) RedrawNeeded = true;
}

}  // namespace tarn
