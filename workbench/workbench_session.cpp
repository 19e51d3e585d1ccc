#include "workbench/workbench_session.h"

#include "editor/command_codes.h"
#include "editor/editor.h"
#include "editor/editor_commands.h"
#include "workbench/comm_link.h"
#include "workbench/editor_adapter.h"
#include "workbench/start_up.h"
#include "workbench/workbench_commands.h"

namespace tarn {

WorkbenchSettings SettingsFromConfig(const EditorConfig& config) {
  WorkbenchSettings settings;
  AssemblerOptions& options = settings.assembler;
  options.listing = config.listing;
  options.object = config.objectKind != 0;
  options.objectKind = config.objectKind == 'h' ? 'h' : 's';
  options.map = config.debugMap;
  options.cycles = config.cycles;
  options.macrosShown = config.macrosShown;
  options.includesShown = config.includesShown;
  settings.line = LineSettings{config.comPort, config.baud, config.parity, config.dataBits,
                               config.stopBits};
  return settings;
}

namespace {

// A name too long for the " Pathname of file" prompt is loaded into the
// first window directly, as the prompt would have loaded it.
bool LoadLongName(Editor& editor, const std::string& name) {
  EditWindow* window = editor.OpenWindow(editor.EditorFirstRow,
                                         editor.EditorLastRow - editor.EditorFirstRow + 1, "NONAME.ASM");
  if (window == nullptr) return false;
  editor.PreviousPosition = {window->currentLine, 1};
  if (!editor.LoadIntoCurrentWindow(name)) {
    editor.CloseWindow(editor.CurrentWindow);
    return false;
  }
  editor.KeepCursorOnScreen(*editor.CurrentWindow);
  editor.TakeSnapshot();
  return true;
}

// Opens the first window; with stuffOpening, on the start name through the
// add-window keys. False when the load was abandoned and the editor ended.
bool OpenStartWindow(Editor& editor, const Shell& shell, bool stuffOpening) {
  const std::string name = NameFromHere(shell.startName);
  if (stuffOpening && name.size() > editor.PathnamePromptChars()) return LoadLongName(editor, name);
  editor.OpenFirstWindow();
  if (!stuffOpening) return true;
  editor.StuffKeys(OpeningKeys(editor.Keys.KeysFor(cmd::kAddWindow), name));
  while (editor.StuffedPending() && !editor.QuitEditor) editor.HandleKey(editor.TypeaheadRing.Take());
  return !editor.QuitEditor;
}

// The keyboard loop until the editor ends. An exit key that leaves other
// windows open only closes its window: the program ends with the last one,
// and a later F3 or F6 that closes the last window reopens as it should.
void RunEditor(Editor& editor, plat::Keyboard& keyboard, CommLink& link) {
  while (!editor.QuitEditor) {
    editor.PollKeyboard();
    if (!editor.TypeaheadRing.Empty()) {
      editor.HandleKey(editor.TypeaheadRing.Take());
      if (!editor.QuitEditor) editor.LeaveRequested = false;
      continue;
    }
    if (editor.Idle()) continue;
    link.BackgroundPoll();  // an open port's bytes move into its ring
    keyboard.WaitForKey(100);
  }
}

}  // namespace

void RunWorkbenchSession(plat::Screen& screen, plat::Keyboard& keyboard, plat::Clock& clock,
                         plat::TerminalHandOver& terminal, std::ostream& console,
                         const SessionOptions& options) {
  Editor editor(screen, keyboard, *options.editorConfig);
  EditorCommands commands;  // files, blocks, markers, search
  editor.AddExtension(&commands);
  EditorAdapter adapter(editor, commands);
  EditorKeyboard keys(editor);
  CommLink link(adapter, screen, keys, clock,
                DownloadPauses{editor.Config.charDelay, editor.Config.lineDelay});
  Shell shell(screen, keys, clock, terminal, console, adapter, link);
  link.Attach(shell);
  shell.programDir = options.programDir;
  shell.tabSize = editor.Config.tabSize;
  shell.settings = StartSettings(SettingsFromConfig(editor.Config));
  if (options.argument) {
    shell.commandLineName = *options.argument;
    shell.startName = StartNameFor(*options.argument);
  }
  Workbench workbench(shell);
  adapter.SetWorkbench(&workbench);
  editor.SetShell(&adapter);
  ShowBanner(shell);
  bool stuffOpening = true;
  while (!shell.quit) {
    editor.QuitEditor = false;  // the editor starts again
    if (!OpenStartWindow(editor, shell, stuffOpening)) {
      // The file could not be opened (a wildcard, a file that cannot be
      // read): Noname.asm next, and if even that fails, an unnamed window,
      // so the loop never offers the same failure again.
      stuffOpening = !shell.startName.empty();
      shell.startName.clear();
      continue;
    }
    RunEditor(editor, keyboard, link);
    if (editor.LeaveRequested) shell.quit = true;
    editor.LeaveRequested = false;
    stuffOpening = true;
  }
  link.Close();
  screen.SetWindow(plat::kFullScreen);
  screen.FillRect(plat::kFullScreen, ' ', 0x07);
  screen.SetCursor(1, 1);
  screen.Flush();
}

}  // namespace tarn
