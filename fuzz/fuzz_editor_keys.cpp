// A key sequence into the editor with its file, block, marker and search
// commands, on the memory screen. Input: a group length byte, then keys (a
// byte, or 0 and a scan code for an extended key), fed a group at a time as
// typed ahead; after each group every window's text must still hang
// together and every window's cursor must be on its own text. Commands that
// reach a file, a printer or the current folder do nothing here.
#include <deque>
#include <map>

#include "editor/command_codes.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_seams.h"
#include "fuzz/fuzz_support.h"
#include "platform/memory_backend.h"

namespace {

using namespace tarn;

class NullDisplay final : public plat::Display {
 public:
  void Present(const plat::CellGrid&, const plat::CursorState&) override {}
  void Bell() override {}
  void SetMonochrome(bool) override {}
};

// When the typed keys run out, a waiting prompt gets Esc, then Enter and
// "N" in turn; a wait that none of these ends is taken for a hang.
class FedKeyboard final : public plat::Keyboard {
 public:
  std::deque<plat::Key> keys;
  bool KeyPressed() override { return !keys.empty(); }
  plat::Key ReadKey() override {
    if (!keys.empty()) {
      const plat::Key key = keys.front();
      keys.pop_front();
      dry_ = 0;
      return key;
    }
    if (++dry_ > 100000) fuzz::Fail("the editor waits for a key that Esc, Enter and N never end");
    static constexpr plat::Key kAnswers[] = {plat::keys::kEsc, plat::keys::kEnter, plat::Key::Char('N')};
    return kAnswers[dry_ / 8 % 3];
  }
  bool WaitForKey(int) override { return !keys.empty(); }
  void PushKey(plat::Key key) override { keys.push_front(key); }
  bool AltHeld() override { return false; }
  bool MoreKeysMayCome() const override { return !keys.empty(); }

 private:
  long dry_ = 0;
};

// Takes every command that reads or writes a file, prints or changes the
// folder; the exits close the window without asking to save, and a new
// window gets a fresh text instead of a file.
class NoDiskCommands final : public EditorExtension {
 public:
  bool RunCommand(Editor& editor, int code) override {
    switch (code) {
      case cmd::kReadFile:
      case cmd::kSaveFile:
      case cmd::kWriteBlock:
      case cmd::kSaveAndClose:
      case cmd::kPrintBlock:
      case cmd::kChangeDirectory:
      case cmd::kSaveAs:
        return true;
      default:
        break;
    }
    if (code >= cmd::kExitF5 && code <= cmd::kExitQuit && editor.CurrentWindow != nullptr) {
      editor.ForEachWindow([](EditWindow& window) { window.modified = false; });
    }
    return false;
  }
  std::optional<bool> LoadIntoWindow(Editor&, const std::string&) override { return true; }
};

void CheckWindows(Editor& editor) {
  std::map<int, const TextLine*> firstOfText;
  editor.ForEachWindow([&](EditWindow& window) {
    const TextLine* first = editor.FirstLineOf(window);
    fuzz::Check(first != nullptr && first->prev == nullptr, "a window without a first line");
    auto [at, fresh] = firstOfText.emplace(window.fileId, first);
    fuzz::Check(fresh || at->second == first, "two windows on one text see different texts");
    long index = 0, top = -1, current = -1;
    for (const TextLine* line = first; line != nullptr; line = line->next, ++index) {
      fuzz::Check(line->next == nullptr || line->next->prev == line, "a broken line chain");
      fuzz::Check(line->capacity <= kMaxCapacity, "a line buffer past the largest");
      fuzz::Check(LineLength(line) <= line->capacity, "a line longer than its buffer");
      if (line == window.topLine) top = index;
      if (line == window.currentLine) current = index;
    }
    fuzz::Check(top >= 0, "a window's top line is not on its text");
    fuzz::Check(current >= 0, "a window's cursor line is not on its text");
    fuzz::Check(current - top == window.cursorRow - 1, "the cursor row is not the cursor line");
    fuzz::Check(window.cursorRow >= 1 && window.cursorRow <= window.TextRows(), "the cursor is off the window");
    fuzz::Check(window.cursorCol >= 1 && window.cursorCol <= kMaxLineChars, "the cursor column is off the line");
    fuzz::Check(window.lineNumber == current + 1, "the Line field is not the cursor's line");
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1 || size > 2048) return 0;
  const std::size_t group = 1 + data[0] % 16;
  NullDisplay display;
  plat::Screen screen(display);
  FedKeyboard keyboard;
  Editor editor(screen, keyboard);
  editor.Memory.SetLimit(8u << 20);  // block copies cannot double the text for long
  NoDiskCommands noDisk;
  EditorCommands commands;
  editor.AddExtension(&noDisk);
  editor.AddExtension(&commands);
  editor.OpenFirstWindow();
  editor.ProcessWaitingKeys();

  std::size_t i = 1;
  while (i < size && !editor.QuitEditor && editor.CurrentWindow != nullptr) {
    for (std::size_t n = 0; n < group && i < size; ++n) {
      const uint8_t byte = data[i++];
      if (byte != 0) {
        keyboard.keys.push_back(plat::Key::Char(byte));
      } else if (i < size) {
        keyboard.keys.push_back(plat::Key::Scan(data[i++]));
      }
    }
    editor.ProcessWaitingKeys();
    CheckWindows(editor);
  }
  return 0;
}
