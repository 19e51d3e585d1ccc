#include "editor/file_saving.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "editor/block_text.h"
#include "editor/file_backup.h"
#include "editor/file_errors.h"
#include "editor/file_loading.h"
#include "editor/file_names.h"
#include "editor/file_writing.h"
#include "platform/file_save.h"

namespace tarn {

namespace {

// "Save file as : " for a text still named NONAME.ASM; the name to save
// under (the old one when the answer is empty or Esc).
std::string AskSaveName(Editor& editor, EditWindow& window, const std::string& name) {
  const std::optional<std::string> answer = editor.PromptInput(kSaveAsPrompt, 75, "");
  // Esc here only keeps the old name: the save itself goes on.
  editor.AbortRequested = false;
  if (!answer || answer->empty()) return name;
  const std::string chosen = NormaliseFileName(*answer, true, DefaultExtension(editor.Config));
  if (chosen.empty()) return name;
  window.fileName = chosen;
  return chosen;
}

SaveLayout LayoutFor(const Editor& editor, const FileState& files, int fileId, bool device, bool compress) {
  SaveLayout layout;
  layout.style = files.StyleOf(fileId);
  layout.device = device;
  layout.compressBlanks = compress;
  layout.tabSize = std::max<int>(editor.Config.tabSize, 1);
  return layout;
}

}  // namespace

int WriteFileBytes(const std::string& name, std::string_view bytes, bool backup) {
  // A file the user may not write is refused, as creating it over the old
  // one would be: the new file renamed over it is not stopped by its bits.
  if (KindOfName(name) == NameKind::kRegular && ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0)
    return FileErrorMessage(errno, FileStep::kWrite);
  int backupError = 0;
  plat::SaveOptions options;
  if (backup) {
    options.beforeReplace = [&](const std::filesystem::path& replaced) {
      backupError = MakeBackup(name, replaced.string());
      if (backupError != 0) errno = EIO;
      return backupError == 0;
    };
  }
  if (plat::SaveFile(name, bytes, options)) return 0;
  if (backupError != 0) return backupError;
  return FileErrorMessage(errno, FileStep::kWrite);
}

bool SaveText(Editor& editor, FileState& files, EditWindow& window, const std::string& name, bool pollAbort) {
  editor.ShowMessage(MessageText(msg::kWorking));
  std::string target = IsUnnamed(name) ? AskSaveName(editor, window, name) : name;
  // A bare NONAME.ASM is saved in the current folder.
  target = NormaliseFileName(target, false, "");
  const bool device = KindOfName(target) == NameKind::kDevice;
  std::string bytes;
  editor.BeginInterruptible();
  const bool complete = EncodeText(editor.FirstLineOf(window),
                                   LayoutFor(editor, files, window.fileId, device, editor.Config.compressBlanks),
                                   bytes, [&] { return pollAbort && editor.CheckAbort(); });
  editor.EndInterruptible();
  if (!complete) return false;  // "Command aborted" is shown; nothing was written
  if (const int error = WriteFileBytes(target, bytes, !device)) {
    editor.ShowError(error);
    return false;
  }
  editor.ForEachWindowOnText(window.fileId, [](EditWindow& w) { w.modified = false; });
  editor.ClearPromptLine();
  editor.RedrawNeeded = true;
  return true;
}

void WriteBlockCommand(Editor& editor, const FileState& files) {
  if (!editor.BlockExists()) {
    editor.ShowError(msg::kNoBlock);
    return;
  }
  const std::optional<std::string> answer =
      editor.PromptInput(MessageText(msg::kFilenameToWrite), 66, editor.Prompts.writeBlock);
  if (!answer || answer->empty()) return;
  editor.Prompts.writeBlock = answer->substr(0, 80);
  const std::string name = NormaliseFileName(*answer, true, DefaultExtension(editor.Config));
  const NameKind kind = KindOfName(name);
  if (kind == NameKind::kRegular && editor.AskYesNo(MessageText(msg::kOverwriteFile)) != YesNo::kYes) return;
  editor.ShowMessage(MessageText(msg::kWorking));
  const EditWindow* owner = WindowOfLine(editor, editor.BlockBegin.line);
  const SaveLayout layout =
      LayoutFor(editor, files, owner != nullptr ? owner->fileId : -1, kind == NameKind::kDevice, false);
  std::string bytes;
  editor.BeginInterruptible();
  const bool complete = EncodeBlock({editor.BlockBegin.line, editor.BlockBegin.col},
                                    {editor.BlockEnd.line, editor.BlockEnd.col}, layout, bytes,
                                    [&] { return editor.CheckAbort(); });
  editor.EndInterruptible();
  if (!complete) return;
  if (const int error = WriteFileBytes(name, bytes, false)) {
    editor.ShowError(error);
    return;
  }
  editor.ClearPromptLine();
}

}  // namespace tarn
