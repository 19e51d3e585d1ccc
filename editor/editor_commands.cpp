/*
 * Routes command codes to the functions for searching, files, blocks, markers and printing.
 * RunCommand looks for the code in a fixed table of code ranges and runs the first entry that
 * covers it, with a Context made for that one call. The remaining methods lead straight to
 * loading, saving and closing without a code, and work on the same file state as the table's
 * commands.
 */
#include "editor/editor_commands.h"

#include "editor/block_commands.h"
#include "editor/file_commands.h"
#include "editor/file_loading.h"
#include "editor/file_saving.h"
#include "editor/marker_commands.h"
#include "editor/print_block.h"

namespace tarn {

namespace {

// Holds references, so what a command changes in the file or search state is still there for the
// next one. The code comes along because an entry for a range has to know which of its codes was
// given.
struct Context {
  Editor& editor;
  FileState& files;
  SearchState& search;
  plat::PrinterSink& printer;
  int code;
};

// `run` is a plain function pointer, so the table's lambdas can't capture anything; whatever a
// command needs must come through Context.
struct CommandEntry {
  int first;  // the codes first..last run the command
  int last;
  void (*run)(Context&);
};

// The search stops at the first match, so ranges must not overlap. The marker entries subtract the
// range's first code to get the marker number: kSetMarker0 + 3 sets or clears marker 3. This needs
// the ten codes of each range to be consecutive and in order.
constexpr CommandEntry kCommands[] = {
    {cmd::kFind, cmd::kFind, [](Context& c) { FindCommand(c.editor, c.search); }},
    {cmd::kFindReplace, cmd::kFindReplace, [](Context& c) { ReplaceCommand(c.editor, c.search); }},
    {cmd::kRepeatFind, cmd::kRepeatFind, [](Context& c) { RepeatSearch(c.editor, c.search); }},
    {cmd::kExitF5, cmd::kExitQuit, [](Context& c) { ExitCommand(c.editor, c.files); }},
    {cmd::kReadFile, cmd::kReadFile, [](Context& c) { ReadFileCommand(c.editor); }},
    {cmd::kSaveFile, cmd::kSaveFile, [](Context& c) { SaveCommand(c.editor, c.files); }},
    {cmd::kWriteBlock, cmd::kWriteBlock, [](Context& c) { WriteBlockCommand(c.editor, c.files); }},
    {cmd::kSaveAndClose, cmd::kSaveAndClose, [](Context& c) { SaveAndCloseCommand(c.editor, c.files); }},
    {cmd::kPrintBlock, cmd::kPrintBlock, [](Context& c) { PrintBlock(c.editor, c.printer); }},
    {cmd::kMarkBlockBegin, cmd::kMarkBlockBegin, [](Context& c) { MarkBlockBegin(c.editor); }},
    {cmd::kMarkBlockEnd, cmd::kMarkBlockEnd, [](Context& c) { MarkBlockEnd(c.editor); }},
    {cmd::kGoBlockBegin, cmd::kGoBlockBegin, [](Context& c) { GoToBlockBegin(c.editor); }},
    {cmd::kGoBlockEnd, cmd::kGoBlockEnd, [](Context& c) { GoToBlockEnd(c.editor); }},
    {cmd::kCopyBlock, cmd::kCopyBlock, [](Context& c) { CopyBlock(c.editor); }},
    {cmd::kMoveBlock, cmd::kMoveBlock, [](Context& c) { MoveBlock(c.editor); }},
    {cmd::kDeleteBlock, cmd::kDeleteBlock, [](Context& c) { DeleteBlock(c.editor); }},
    {cmd::kHideBlock, cmd::kHideBlock, [](Context& c) { HideOrShowBlock(c.editor); }},
    {cmd::kMarkWord, cmd::kMarkWord, [](Context& c) { MarkWord(c.editor); }},
    {cmd::kHideMarkers, cmd::kHideMarkers, [](Context& c) { HideOrShowMarkers(c.editor); }},
    {cmd::kSetMarker0, cmd::kSetMarker9, [](Context& c) { SetOrClearMarker(c.editor, c.code - cmd::kSetMarker0); }},
    {cmd::kGoMarker0, cmd::kGoMarker9, [](Context& c) { GoToMarker(c.editor, c.code - cmd::kGoMarker0); }},
    {cmd::kChangeDirectory, cmd::kChangeDirectory, [](Context& c) { ChangeDirectoryCommand(c.editor); }},
    {cmd::kSetDefaultExtension, cmd::kSetDefaultExtension, [](Context& c) { DefaultExtensionCommand(c.editor); }},
    {cmd::kSaveAs, cmd::kSaveAs, [](Context& c) { SaveAsCommand(c.editor, c.files); }},
};

}  // namespace

bool EditorCommands::RunCommand(Editor& editor, int code) {
  if (editor.CurrentWindow == nullptr) return false;
  for (const CommandEntry& entry : kCommands) {
    if (code < entry.first || code > entry.last) continue;
    Context context{editor, files_, search_, printer_, code};
    entry.run(context);
    // True says that the code was found and its command called, not that the command succeeded;
    // `run` returns nothing.
    return true;
  }
  return false;
}

std::optional<bool> EditorCommands::LoadIntoWindow(Editor& editor, const std::string& name) {
  // The tarn:: is needed: inside the class the plain name finds this method and hides the free
  // function.
  return tarn::LoadIntoWindow(editor, files_, name);
}

bool EditorCommands::SaveCurrentWindow(Editor& editor) {
  if (editor.CurrentWindow == nullptr) return false;
  return SaveCommand(editor, files_);
}

void EditorCommands::SaveAndCloseCurrentWindow(Editor& editor) {
  if (editor.CurrentWindow != nullptr) SaveAndCloseCommand(editor, files_);
}

bool EditorCommands::CloseCurrentWindow(Editor& editor, bool askToSave) {
  // With no window open there is nothing left to close, which counts as success, whereas
  // SaveCurrentWindow returns false in that case.
  if (editor.CurrentWindow == nullptr) return true;
  return tarn::CloseCurrentWindow(editor, files_, askToSave);
}

}  // namespace tarn
