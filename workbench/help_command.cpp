/*
 * Shows the help index with its topic pages, and lets the user pick a file through a mask field
 * followed by a list. Both run to their end on the shell's screen and keyboard before returning. A
 * picked file is not opened here: its name is stored as the shell's start name, and only after the
 * current window has closed.
 */
#include "workbench/help_command.h"

#include <string>

#include "textui/dir_picker.h"
#include "textui/help_text.h"
#include "textui/help_window.h"
#include "textui/input_field.h"
#include "textui/popup_window.h"

namespace tarn {
namespace {

constexpr uint8_t kMaskFieldAttr = 0x1F;

tui::HelpWindowOptions HelpLayout() {
  tui::HelpWindowOptions options;
  options.pageLeft = 15;
  options.pageTop = 2;
  options.pageBottom = 22;
  options.pageWidth = 0;  // as wide as the longest line
  options.indexLeft = 20;
  options.indexTop = 3;
  options.indexBottom = 23;
  options.indexColumns = 2;
  return options;
}

}  // namespace

std::string FindWorkbenchHelp(const std::string& programDir) {
  return tui::FindHelpFile(kHelpFileName, programDir, "tarn05k");
}

void Help(Shell& shell) {
  const std::string path = FindWorkbenchHelp(shell.programDir);
  tui::HelpLoadResult loaded;
  if (!path.empty()) loaded = tui::LoadHelpFile(path);
  if (!loaded.ok) {
    PromptAndWaitKey(shell, kHelpProblem);
    return;
  }
  tui::HelpWindow window(loaded.help, HelpLayout());
  for (;;) {
    const int topic = window.PickTopic(shell.screen, shell.keyboard);
    // Topic 0 means the index was left. After any other topic the loop comes back to the index,
    // even when the page could not be shown.
    if (topic == 0) break;
    if (!window.ShowTopic(shell.screen, shell.keyboard, topic)) {
      PromptAndWaitKey(shell, "Unable to display help for topic " + std::to_string(topic));
    }
  }
  shell.screen.Flush();
}

bool DirectoryPicker(Shell& shell) {
  const uint8_t attr = shell.editor.Colour(ShellColour::kWindow);
  tui::InputResult mask;
  {
    // The inner block ends the popup's lifetime before the flush and the file list that follow;
    // mask is declared outside it because its text is still needed.
    tui::PopupWindow window(shell.screen, plat::Rect{20, 10, 40, 12}, " Directory ",
                            tui::PopupStyle{attr, attr, attr, true, plat::FrameStyle::kSingle});
    tui::InputFieldOptions field;
    field.row = 11;
    field.col = 21;
    field.width = 18;
    field.maxLength = 64;
    field.promptAttr = kMaskFieldAttr;
    field.fieldAttr = kMaskFieldAttr;
    // The field starts with a usable mask: a default extension of ASM gives "*.ASM".
    mask = tui::EditLine(shell.screen, shell.keyboard, field, "*." + shell.editor.DefaultExtension());
  }
  shell.screen.Flush();
  if (mask.escaped) return false;
  tui::DirPickerOptions options;
  options.left = 1;
  options.top = 3;
  options.bottom = 15;
  options.columns = 1;
  const tui::DirPickResult picked = tui::PickFileName(shell.screen, shell.keyboard, mask.text, options);
  shell.screen.Flush();
  if (picked.status == tui::DirPickStatus::kBadFolder) {
    PromptAndWaitKey(shell, " Invalid directory path - hit any key ");
    return false;
  }
  if (picked.status != tui::DirPickStatus::kChosen || picked.name.empty()) return false;
  // Closing comes last, so backing out of the mask or the list leaves the current window alone. If
  // the user keeps the window open, the picked name is dropped and startName stays as it was.
  if (!shell.editor.CloseCurrentWindow()) return false;
  shell.startName = picked.name;
  return true;
}

}  // namespace tarn
