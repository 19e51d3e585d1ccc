// Key sequences into the editor as the fuzz target feeds them, shared with
// the regression table of found inputs. Input: a group length byte, then
// keys (a byte, or 0 and a scan code for an extended key), fed a group at a
// time as typed ahead; after each group every window's text must still
// hang together and every window's cursor must be on its own text.
// Commands that reach a file, a printer or the current folder do nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "editor/command_codes.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "editor/editor_seams.h"

namespace fuzz {

class NullDisplay final : public plat::Display {
 public:
  void Present(const plat::CellGrid&, const plat::CursorState&) override {}
  void Bell() override {}
  void SetMonochrome(bool) override {}
};

// When the typed keys run out, a waiting prompt gets Esc, then Enter and
// "N" in turn; a wait that none of these ends counts as a hang.
class FedKeyboard final : public plat::Keyboard {
 public:
  std::deque<plat::Key> keys;
  bool hung = false;
  bool KeyPressed() override { return !keys.empty(); }
  plat::Key ReadKey() override {
    if (!keys.empty()) {
      const plat::Key key = keys.front();
      keys.pop_front();
      dry_ = 0;
      return key;
    }
    if (++dry_ > 100000) hung = true;
    if (hung) return plat::keys::kEsc;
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
class NoDiskCommands final : public tarn::EditorExtension {
 public:
  bool RunCommand(tarn::Editor& editor, int code) override {
    namespace cmd = tarn::cmd;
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
    if (code >= cmd::kExitF5 && code <= cmd::kExitQuit && editor.CurrentWindow != nullptr)
      editor.ForEachWindow([](tarn::EditWindow& window) { window.modified = false; });
    return false;
  }
  std::optional<bool> LoadIntoWindow(tarn::Editor&, const std::string&) override { return true; }
};

// The first thing wrong with the windows and their texts; "" when none.
inline std::string WindowFault(tarn::Editor& editor) {
  using namespace tarn;
  std::string fault;
  std::map<int, const TextLine*> firstOfText;
  editor.ForEachWindow([&](EditWindow& window) {
    if (!fault.empty()) return;
    const TextLine* first = editor.FirstLineOf(window);
    if (first == nullptr || first->prev != nullptr) {
      fault = "a window without a first line";
      return;
    }
    auto [at, fresh] = firstOfText.emplace(window.fileId, first);
    if (!fresh && at->second != first) fault = "two windows on one text see different texts";
    long index = 0, top = -1, current = -1;
    for (const TextLine* line = first; line != nullptr && fault.empty(); line = line->next, ++index) {
      if (line->next != nullptr && line->next->prev != line) fault = "a broken line chain";
      if (line->capacity > kMaxCapacity) fault = "a line buffer past the largest";
      if (LineLength(line) > line->capacity) fault = "a line longer than its buffer";
      if (line == window.topLine) top = index;
      if (line == window.currentLine) current = index;
    }
    if (!fault.empty()) return;
    if (top < 0) fault = "a window's top line is not on its text";
    else if (current < 0) fault = "a window's cursor line is not on its text";
    else if (current - top != window.cursorRow - 1) fault = "the cursor row is not the cursor line";
    else if (window.cursorRow < 1 || window.cursorRow > window.TextRows()) fault = "the cursor is off the window";
    else if (window.cursorCol < 1 || window.cursorCol > kMaxLineChars) fault = "the cursor column is off the line";
    else if (window.lineNumber != current + 1) fault = "the Line field is not the cursor's line";
  });
  // Two texts must never share a line.
  std::map<const TextLine*, int> owner;
  for (const auto& [fileId, first] : firstOfText) {
    for (const TextLine* line = first; line != nullptr && fault.empty(); line = line->next) {
      if (!owner.emplace(line, fileId).second) fault = "two texts share a line";
    }
  }
  return fault;
}

// Feeds the keys; the first fault seen ("" when none). The editor is torn
// down at the end, so what only its destructor trips on shows too.
inline std::string ReplayKeys(const uint8_t* data, std::size_t size) {
  if (size < 1) return "";
  const std::size_t group = 1 + data[0] % 16;
  NullDisplay display;
  plat::Screen screen(display);
  FedKeyboard keyboard;
  std::string fault;
  {
    tarn::Editor editor(screen, keyboard);
    editor.Memory.SetLimit(8u << 20);  // block copies cannot double the text for long
    NoDiskCommands noDisk;
    tarn::EditorCommands commands;
    editor.AddExtension(&noDisk);
    editor.AddExtension(&commands);
    editor.OpenFirstWindow();
    editor.ProcessWaitingKeys();
    std::size_t i = 1;
    while (i < size && fault.empty() && !editor.QuitEditor && editor.CurrentWindow != nullptr) {
      for (std::size_t n = 0; n < group && i < size; ++n) {
        const uint8_t byte = data[i++];
        if (byte != 0) {
          keyboard.keys.push_back(plat::Key::Char(byte));
        } else if (i < size) {
          keyboard.keys.push_back(plat::Key::Scan(data[i++]));
        }
      }
      editor.ProcessWaitingKeys();
      if (keyboard.hung) fault = "the editor waits for a key that Esc, Enter and N never end";
      if (fault.empty()) fault = WindowFault(editor);
    }
  }
  return fault;
}

}  // namespace fuzz
