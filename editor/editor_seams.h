// The two seams through which the rest of tarn05k plugs into the editor.
//
// EditorExtension (the file, block, marker, print and search commands):
// derive from it, override RunCommand for the codes you implement
// (returning true; false leaves the code to the next extension) and, for
// the file layer, LoadIntoWindow; then call Editor::AddExtension(&yours)
// once after creating the Editor. Dispatch offers every code that the core
// does not run itself to the extensions in the order they were added; a
// code none of them takes says on the prompt line that it is not available
// yet. The core's own exit fallback (codes 39..41: close the window) and its
// plain file load are used only while no extension takes them.
//
// ShellCommands (the workbench codes 155..165 and 167: assemble, menu,
// load, save, help, shell, terminal, simulator, board program): derive from
// it and call Editor::SetShell(&yours). Until a shell is set those codes
// say on the prompt line that they are not available yet.
#pragma once

#include <optional>
#include <string>

namespace tarn {

class Editor;

class EditorExtension {
 public:
  virtual ~EditorExtension() = default;
  // Runs one command code; false when this extension has no such command.
  virtual bool RunCommand(Editor& editor, int code) = 0;
  // Loads the file named at " Pathname of file" (the add-window command
  // and start-up) into the current window, which holds a fresh text: true
  // when loaded (or a new file), false when the load was abandoned (the
  // new window is then closed again). std::nullopt: this extension does
  // not load files.
  virtual std::optional<bool> LoadIntoWindow(Editor& /*editor*/, const std::string& /*name*/) {
    return std::nullopt;
  }
};

class ShellCommands {
 public:
  virtual ~ShellCommands() = default;
  // One workbench command (155..165, 167); true when the user chose to
  // quit the program (the menu's Quit item).
  virtual bool WorkbenchCommand(Editor& editor, int code) = 0;
};

}  // namespace tarn
