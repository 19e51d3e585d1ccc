#pragma once
// The editor's file, block, marker, print and search commands, plugged into
// the editor core as one extension:
//
//   tarn::EditorCommands commands;
//   editor.AddExtension(&commands);
//
// The shell uses the same object for its Save key and for leaving.

#include "editor/editor.h"
#include "editor/editor_seams.h"
#include "editor/file_state.h"
#include "editor/search_commands.h"
#include "platform/printer_sink.h"

namespace tarn {

class EditorCommands : public EditorExtension {
 public:
  bool RunCommand(Editor& editor, int code) override;
  std::optional<bool> LoadIntoWindow(Editor& editor, const std::string& name) override;

  // F2 (the shell's save): as ^K^S.
  bool SaveCurrentWindow(Editor& editor);
  // The exit path of the shell: see CloseCurrentWindow.
  bool CloseCurrentWindow(Editor& editor, bool askToSave);
  // The shell's Quit: as ^K^X.
  void SaveAndCloseCurrentWindow(Editor& editor);

  FileState& Files() { return files_; }
  SearchState& Search() { return search_; }

 private:
  FileState files_;
  SearchState search_;
  plat::PrinterSink printer_;
};

}  // namespace tarn
