/*
 * Sets up and tears down an editor and carries keys from the keyboard to the commands.
 * PollKeyboard fills the typeahead ring, the two loops take single bytes from it for HandleKey,
 * and Idle gets a turn when the ring is empty. An extended key travels as two bytes, 0 and then
 * its scan code, which ReadKey joins again. During interruptible work or stuffed input, polling
 * catches the abort key before it reaches the ring and sets AbortRequested, which CheckAbort
 * returns.
 */
#include "editor/editor.h"

#include <algorithm>

namespace tarn {

bool IsWordChar(uint8_t ch) {
  if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
    return true;
  }
  if (ch >= 128 && ch <= 254) return true;
  return std::string_view("\"%;?@_|").find(static_cast<char>(ch)) != std::string_view::npos;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // Only '/' separates folders: "src/a.asm" gives "a.asm", and a path that ends in '/' gives an
  // empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Editor::Editor(plat::Screen& screenIn, plat::Keyboard& keyboardIn, const EditorConfig& editorConfig,
               const ScreenConfig& screenConfig, const KeyTableBlock& keyTable)
    : Config(editorConfig),
      ScreenSetup(screenConfig),
      Keys(keyTable),
      screen(screenIn),
      keyboard(keyboardIn) {
  // Linking from the last record down leaves record 0 at the head of the pool and the rest in
  // array order.
  for (int i = kWindowRecords - 1; i >= 0; --i) {
    WindowRecords[static_cast<std::size_t>(i)].next = WindowPool;
    WindowPool = &WindowRecords[static_cast<std::size_t>(i)];
  }
  UndoLimit = Config.undoLimit;
  // The last row is at least one below the first, so that a window has its status row and one text
  // row.
  EditorLastRow = std::clamp<int>(ScreenSetup.editorLastRow, EditorFirstRow + 1, plat::kScreenRows - 1);
  Monochrome = screen.Monochrome();
}

Editor::~Editor() {
  while (FirstWindow != nullptr) {
    EditWindow* window = FirstWindow;
    bool shared = false;
    // Windows can share a text, so its lines are freed only with the last window that shows them.
    // The first line is found from topLine, and the record itself stays in WindowRecords.
    ForEachWindow([&](EditWindow& other) {
      if (&other != window && other.fileId == window->fileId) shared = true;
    });
    if (window->next == window) {
      FirstWindow = nullptr;
    } else {
      window->prev->next = window->next;
      window->next->prev = window->prev;
      FirstWindow = window->next;
    }
    if (!shared) Memory.FreeChain(FirstLineFrom(window->topLine));
  }
  // Deleted lines belong to no text any more, so the chains freed above don't include them.
  for (TextLine* line : DeletedLines) Memory.Free(line);
}

void Editor::AddExtension(EditorExtension* extension) {
  // Only the pointer is kept and the destructor doesn't delete it, so the extension must outlive
  // its use by the editor.
  if (extension != nullptr) extensions_.push_back(extension);
}

EditWindow* Editor::OpenFirstWindow() {
  // The shell starts the editor again after its last window closed.
  QuitEditor = false;
  // A key sequence left half typed in the earlier run must not join up with the first new key.
  KeySequenceLength = 0;
  EditWindow* window = OpenWindow(EditorFirstRow, EditorLastRow - EditorFirstRow + 1, "NONAME.ASM");
  if (window != nullptr) {
    loadIntoFirst_ = true;
    PreviousPosition = {window->currentLine, 1};
    TakeSnapshot();
  }
  return window;
}

void Editor::RunKeyboardLoop() {
  while (!QuitEditor) {
    PollKeyboard();
    if (!TypeaheadRing.Empty()) {
      HandleKey(TypeaheadRing.Take());
      continue;
    }
    // While work remains the loop goes round without waiting, so keys are polled between two steps
    // of it.
    if (Idle()) continue;
    // Nothing to do: wait a little, then look at the Alt state again.
    keyboard.WaitForKey(100);
  }
}

void Editor::ProcessWaitingKeys() {
  for (;;) {
    PollKeyboard();
    // Once a command has set QuitEditor, the bytes still in the ring stay there unhandled.
    if (QuitEditor) return;
    if (!TypeaheadRing.Empty()) {
      HandleKey(TypeaheadRing.Take());
      continue;
    }
    if (!Idle()) return;
  }
}

// ---- Keyboard and typeahead.

void Editor::PollKeyboard() {
  const bool alt = keyboard.AltHeld();
  if (alt != altShown_) {
    altShown_ = alt;
    DrawFunctionKeyLine();
  }
  const uint8_t abortKey = Keys.AbortKey();
  for (int moved = 0; moved < 6 && !TypeaheadRing.Full() && keyboard.KeyPressed(); ++moved) {
    const plat::Key key = keyboard.ReadKey();
    // Outside interruptible work and stuffed input, the abort key's code goes into the ring like
    // any other.
    if (!key.Extended() && key.code == abortKey && (interruptible_ || StuffedPending())) {
      ReportAbort();
      continue;
    }
    if (key.Extended()) {
      // An extended key needs two places. With 254 or more bytes waiting it goes back to the
      // keyboard, so its 0 is not stored without the scan code.
      if (TypeaheadRing.Count() >= 254) {
        keyboard.PushKey(key);
        break;
      }
      TypeaheadRing.Put(0);
      TypeaheadRing.Put(key.scan);
    } else {
      TypeaheadRing.Put(key.code);
    }
  }
}

bool Editor::KeyWaiting() {
  PollKeyboard();
  return !TypeaheadRing.Empty();
}

uint8_t Editor::ReadKeyByte() {
  for (;;) {
    PollKeyboard();
    if (!TypeaheadRing.Empty()) return TypeaheadRing.Take();
    ShowScreen();
    const plat::Key key = keyboard.ReadKey();
    if (key.Extended()) {
      TypeaheadRing.Put(0);
      TypeaheadRing.Put(key.scan);
    } else {
      TypeaheadRing.Put(key.code);
    }
  }
}

plat::Key Editor::ReadKey() {
  const uint8_t first = ReadKeyByte();
  if (first != 0) return plat::Key::Char(first);
  return plat::Key::Scan(ReadKeyByte());
}

void Editor::PushBackKey(uint8_t key) {
  if (!TypeaheadRing.PushBack(key)) ShowError(msg::kTypeaheadOverflow);
}

void Editor::StuffKeys(std::string_view keys) {
  // Each push goes to the front, so the last byte goes first: for "ab" the b is pushed, then the
  // a, and a is read first.
  for (std::size_t i = keys.size(); i > 0; --i) {
    if (!TypeaheadRing.PushBack(static_cast<uint8_t>(keys[i - 1]))) {
      ShowError(msg::kTypeaheadOverflow);
      return;
    }
    ++TypeaheadRing.StuffedCount;
  }
}

bool Editor::CheckAbort() {
  PollKeyboard();
  return AbortRequested;
}

void Editor::ReportAbort() {
  AbortRequested = true;
  // Flushing drops the typed and stuffed keys still waiting, so the rest of a stuffed text doesn't
  // run after the abort.
  TypeaheadRing.Flush();
  ErrorShown = true;
  ShowMessage(MessageText(msg::kCommandAborted) + "-" + MessageText(msg::kPressEsc));
  ShowScreen();
  // Read from the keyboard itself: the ring belongs to the command in hand.
  while (keyboard.ReadKey() != plat::keys::kEsc) {
  }
  ClearPromptLine();
}

}  // namespace tarn
