/*
 * Carries out the commands that save, close and leave, and those that set the folder and default
 * extension. Saves end in SaveText, a bare unnamed text passing through SaveAsCommand first.
 * Closing ends in CloseWindowOf, which also drops the text's entry in FileState when its last
 * window goes. The save and close commands work on editor.CurrentWindow and need one to be open.
 */
#include "editor/file_commands.h"

#include <filesystem>

#include "editor/file_loading.h"
#include "editor/file_names.h"
#include "editor/file_saving.h"

namespace tarn {

namespace fs = std::filesystem;

namespace {

bool SharedWithOtherWindow(Editor& editor, const EditWindow& window) {
  bool shared = false;
  editor.ForEachWindowOnText(window.fileId, [&](EditWindow& other) { shared |= &other != &window; });
  return shared;
}

bool IsBareUnnamed(const std::string& name) { return name == kUnnamedFile; }

// The window goes; its text's line-end style goes with the last window on it.
void CloseWindowOf(Editor& editor, FileState& files, EditWindow& window) {
  editor.ShowMessage(MessageText(msg::kWorking));
  // Must come before CloseWindow, while the window still carries its fileId and is still listed
  // among the text's windows.
  if (!SharedWithOtherWindow(editor, window)) files.styles.erase(window.fileId);
  editor.CloseWindow(&window);
  // After the last window has closed, CurrentWindow is null and the prompt line is left alone.
  if (editor.CurrentWindow != nullptr) editor.ClearPromptLine();
}

}  // namespace

bool CloseCurrentWindow(Editor& editor, FileState& files, bool askToSave) {
  EditWindow& window = *editor.CurrentWindow;
  if (window.modified) {
    if (SharedWithOtherWindow(editor, window)) {
      // The text lives on in another window, so nothing is asked; marking every window modified
      // makes sure the last one to close still saves or asks.
      editor.ForEachWindowOnText(window.fileId, [](EditWindow& other) { other.modified = true; });
    } else {
      // Stays yes when no question is put, so the text is then saved silently.
      YesNo answer = YesNo::kYes;
      if (askToSave) {
        answer = editor.AskYesNo(" " + BaseName(window.fileName) + MessageText(msg::kNotSavedSave));
      }
      if (answer == YesNo::kAbort) return false;
      // A save that fails keeps the window, so the text is not lost.
      if (answer == YesNo::kYes && !SaveText(editor, files, window, window.fileName)) return false;
    }
  }
  CloseWindowOf(editor, files, window);
  return true;
}

bool SaveCommand(Editor& editor, FileState& files, bool pollAbort) {
  EditWindow& window = *editor.CurrentWindow;
  if (IsBareUnnamed(window.fileName)) return SaveAsCommand(editor, files, pollAbort);
  return SaveText(editor, files, window, window.fileName, pollAbort);
}

bool SaveAsCommand(Editor& editor, FileState& files, bool pollAbort) {
  EditWindow& window = *editor.CurrentWindow;
  const std::optional<std::string> answer = editor.PromptInput(MessageText(msg::kFileNameToWrite), 66, "");
  if (!answer || answer->empty()) return false;
  const std::string name = NormaliseFileName(*answer, true, DefaultExtension(editor.Config));
  // Only a regular file brings up the question, and any answer but yes gives up the save.
  if (KindOfName(name) == NameKind::kRegular && editor.AskYesNo(MessageText(msg::kOverwriteFile)) != YesNo::kYes)
    return false;
  if (!SaveText(editor, files, window, name, pollAbort)) return false;
  // A NONAME.ASM answer may have been renamed at "Save file as : ".
  const std::string saved = IsUnnamed(name) ? window.fileName : name;
  // Windows take the new name only after the save has worked, so a failure leaves the old name in
  // place.
  editor.ForEachWindowOnText(window.fileId, [&](EditWindow& w) { w.fileName = saved; });
  return true;
}

void SaveAndCloseCommand(Editor& editor, FileState& files) {
  EditWindow& window = *editor.CurrentWindow;
  // Saving the only window, nothing else can be done meanwhile: no polling.
  const bool only = editor.OpenWindowCount() == 1;
  if (!SaveCommand(editor, files, !only)) return;
  if (IsUnnamed(window.fileName)) return;
  CloseWindowOf(editor, files, window);
}

void ExitCommand(Editor& editor, FileState& files) {
  // Leaving depends on this one window closing; Esc or a failed save keeps the editor running.
  if (CloseCurrentWindow(editor, files, true)) editor.LeaveRequested = true;
}

void ChangeDirectoryCommand(Editor& editor) {
  std::error_code ec;
  const std::string here = fs::current_path(ec).string();
  const std::optional<std::string> answer = editor.PromptInput(MessageText(msg::kNewDirectory), 66, here);
  if (!answer || answer->empty()) return;
  // Trailing slashes are then cut, "/src/" becoming "/src", but a lone "/" stays as the root.
  std::string folder = NormaliseFileName(*answer, false, "");
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  fs::current_path(folder, ec);
  if (ec) editor.ShowError(msg::kInvalidDirectory);
}

void DefaultExtensionCommand(Editor& editor) {
  for (;;) {
    const std::optional<std::string> answer =
        editor.PromptInput(MessageText(msg::kExtensionPrompt), 6, DefaultExtension(editor.Config));
    if (!answer || answer->empty()) return;
    // A wildcard reports an error and asks again; an empty or cancelled answer keeps the old
    // extension.
    if (answer->find_first_of("?*") != std::string::npos) {
      editor.ShowError(msg::kExtensionWildcards);
      continue;
    }
    std::string extension = *answer;
    // One leading dot goes: ".asm" gives "asm", and "." alone sets an empty extension.
    if (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
    // Linux names are case-sensitive: the extension keeps the case typed.
    SetDefaultExtension(editor.Config, extension);
    return;
  }
}

}  // namespace tarn
