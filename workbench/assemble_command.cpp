#include "workbench/assemble_command.h"

#include <string>

#include "assembler/assembler.h"
#include "workbench/batch_files.h"
#include "assembler/operation_table.h"
#include "workbench/assemble_window.h"
#include "workbench/batch_assemble.h"

namespace tarn {
namespace {

constexpr int kAddWindowCommand = 46;

// Stuffs the INCLUDE file's name into the add-window command, which splits
// the screen and loads the file into a new current window; a name longer
// than its prompt takes is handed over whole instead of cut.
void OpenIncludeWindow(Shell& shell, const std::string& name) {
  PromptAndWaitKey(shell, " ERROR in " + name + "... hit any key ");
  if (name.size() > shell.editor.PathnamePromptChars()) {
    shell.editor.AddWindowNamed(name);
    return;
  }
  shell.editor.StuffKeys(name + "\r");
  shell.editor.RunCommand(kAddWindowCommand);
}

// The failing line in the error colour with the message on the prompt line
// until Esc; then the row gets its normal colour back.
void ShowErrorLine(Shell& shell, const AssemblyResult& result) {
  const int row = shell.editor.ShowLine(result.line);
  shell.screen.WriteAttrAt(row, 1, plat::kScreenCols, shell.editor.Colour(ShellColour::kError));
  std::string message = result.message + "  Hit <ESC>";
  message.resize(plat::kScreenCols, ' ');
  shell.editor.ShowPromptLine(message);
  shell.screen.Flush();
  WaitForEsc(shell.keyboard);
  shell.editor.ClearPromptLine();
  shell.screen.WriteAttrAt(row, 1, plat::kScreenCols,
                           shell.editor.Colour(ShellColour::kNormalText));
  shell.screen.Flush();
}

// A close of an output file that failed: the run did not deliver that file.
void ShowWarnings(Shell& shell, const AssemblyResult& result) {
  for (const std::string& warning : result.warnings) {
    PromptAndWaitKey(shell, warning + " - hit any key ");
  }
}

}  // namespace

void AssembleCurrentWindow(Shell& shell, OutputOpener& outputs, IncludeOpener& includes) {
  if (shell.editor.WindowCount() >= 2) {
    shell.screen.Bell();
    PromptAndWaitKey(shell, kOneWindowMessage);
    return;
  }
  const plat::CursorState cursor = shell.screen.Cursor();
  AssemblyResult result;
  {
    AssembleWindow window(shell.screen, shell.keyboard, shell.editor.Colour(ShellColour::kWindow));
    result = Assemble(shell.editor.CurrentFileName(), shell.settings.assembler,
                      shell.editor.CurrentText(), outputs, window, includes);
    if (result.status == kAssemblyOk) {
      window.FinishSuccess();
    } else if (result.status == kAssemblyAborted) {
      window.FinishAborted();
    } else {
      shell.screen.Bell();
      shell.screen.Bell();
      window.Close();
    }
  }
  ShowWarnings(shell, result);
  if (result.status == kAssemblyError) {
    if (!result.inMainSource) OpenIncludeWindow(shell, result.fileName);
    ShowErrorLine(shell, result);
  }
  if (cursor.visible) shell.screen.ShowCursor();
  shell.screen.Flush();
}

void AssembleCurrentWindow(Shell& shell) {
  DiskOutputOpener outputs({DefaultBatchSettings().clock, shell.tabSize, CycleTable()});
  DiskIncludeOpener includes;
  AssembleCurrentWindow(shell, outputs, includes);
}

}  // namespace tarn
