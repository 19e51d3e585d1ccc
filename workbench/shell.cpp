/*
 * Holds the shell's blocking key waits: prompts are flushed before ReadKey so the user sees them,
 * and the key that ends a wait is discarded, not returned.
 */
#include "workbench/shell.h"

namespace tarn {

void PromptAndWaitKey(Shell& shell, std::string_view text) {
  shell.editor.ShowPromptLine(text);
  shell.screen.Flush();
  shell.keyboard.ReadKey();
  shell.editor.ClearPromptLine();
}

void WaitForEsc(plat::Keyboard& keyboard) {
  while (keyboard.ReadKey() != plat::keys::kEsc) {
  }
}

}  // namespace tarn

namespace tarn {

void NoSerialTerminal::Run() {
  screen_.Bell();
  editor_.ShowPromptLine("The serial terminal is not available in this build ... hit any key");
  screen_.Flush();
  keyboard_.ReadKey();
  editor_.ClearPromptLine();
}

}  // namespace tarn
