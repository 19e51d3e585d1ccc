// Find and replace: every match found is replaced, skipped or, at Q or Esc,
// the end of the command; the next search starts behind the match. Without
// confirmation nothing is drawn and the cursor moves only once, at the end,
// so a global replace over a long text costs one line's work per match.
#include <algorithm>

#include "editor/block_commands.h"
#include "editor/block_text.h"
#include "editor/search_commands.h"

namespace tarn {

namespace {

enum class Answer { kReplace, kSkip, kReplaceAll, kQuit, kAbort };

Answer AskReplace(Editor& editor) {
  editor.ShowMessage(MessageText(msg::kReplaceQuestion) + MessageText(msg::kReplaceChoices));
  editor.ShowScreen();
  for (;;) {
    const plat::Key key = editor.ReadKey();
    if (key.Extended()) continue;
    switch (key.code) {
      case 'y': case 'Y': return Answer::kReplace;
      case 'n': case 'N': return Answer::kSkip;
      case 'a': case 'A': return Answer::kReplaceAll;
      case 'q': case 'Q': return Answer::kQuit;
      case 27: return Answer::kAbort;
      default: break;
    }
  }
}

// The matched characters become the replacement; the rest of the line and
// the block ends and markers right of the match move by the difference.
bool ReplaceAt(Editor& editor, TextLine& line, int col, int length, const std::string& replacement) {
  const int count = static_cast<int>(replacement.size());
  const int grow = std::max(count - length, 0);
  const int needed = std::max(LineLength(&line), col + length - 1) + grow;
  if (needed >= line.capacity && !editor.EnsureRoom(line, needed)) return false;
  if (count > length) editor.InsertBlanks(line, col + length, count - length);
  if (count < length) editor.RemoveChars(line, col + count, length - count);
  PutText(line, col, replacement);
  return true;
}

struct ReplaceRun {
  Editor& editor;
  SearchOptions options;
  LineMatcher matcher;
  std::string replacement;
  bool confirm;
  bool repeat;  // G or L: go on after the first match
  SearchBlock block;
  LinePosition at;
  LinePosition cursor;  // where the cursor goes once the loop ends
  bool matched = false;
  bool changed = false;
};

// The next start behind a match; false when the search is over.
bool NextStart(ReplaceRun& run, LinePosition match, bool replaced) {
  const int patternLength = run.matcher.Length();
  const int count = static_cast<int>(run.replacement.size());
  TextLine* line = match.line;
  int col;
  if (run.options.backward) {
    col = match.col - 1;
    if (col < patternLength) {
      line = line->prev;
      if (line == nullptr) return false;
      col = LineLength(line) + 2;
    }
  } else {
    // A match in the line end (the CR LF, or the two blanks after the last
    // line) is no characters of the line: an empty replacement removes
    // nothing there, so the search goes on behind it as for a skip.
    const bool removedNothing = replaced && match.col > LineLength(line);
    col = match.col + ((!replaced || removedNothing) && count == 0 ? 1 : count);
    if (col + patternLength > line->capacity) {
      line = line->next;
      if (line == nullptr) return false;
      col = 1;
    }
  }
  if (run.options.local) {
    const TextPosition& b = run.editor.BlockBegin;
    const TextPosition& e = run.editor.BlockEnd;
    if (run.options.backward) {
      if ((line == b.line && col <= b.col) || (match.line == b.line && line != b.line)) return false;
    } else {
      if ((line == e.line && col >= e.col) || (match.line == e.line && line != e.line)) return false;
    }
    run.block = {{b.line, b.col}, {e.line, e.col}};
  }
  run.at = {line, col};
  return true;
}

// One search and what is done with its match; false when the loop ends.
bool ReplaceStep(ReplaceRun& run, bool first) {
  Editor& editor = run.editor;
  if (first || run.confirm) {
    editor.ShowMessage(MessageText(msg::kSearching));
    editor.RedrawAll();
  }
  const SearchRequest request{&run.matcher, run.options.backward, run.options.local ? &run.block : nullptr,
                              run.at, [&] { return editor.CheckAbort(); }};
  LinePosition match;
  const SearchOutcome outcome = SearchText(request, &match);
  if (outcome != SearchOutcome::kFound) return false;
  run.matched = true;
  const int length = run.matcher.Length();
  run.cursor = {match.line, run.options.backward ? match.col : match.col + length};
  Answer answer = Answer::kReplace;
  if (run.confirm) {
    if (!GoToMatch(editor, match, length, run.options.backward)) return false;
    ShowMatch(editor, match, length);
    answer = AskReplace(editor);
    editor.ClearPromptLine();
  } else if (first) {
    editor.ShowMessage(MessageText(msg::kWorking));
  }
  if (answer == Answer::kAbort) {
    editor.ReportAbort();
    return false;
  }
  const bool replace = answer == Answer::kReplace || answer == Answer::kReplaceAll;
  if (replace) {
    if (!ReplaceAt(editor, *match.line, match.col, length, run.replacement)) return false;
    run.changed = true;
    if (!run.options.backward) run.cursor.col = match.col + static_cast<int>(run.replacement.size());
    if (run.confirm) {
      EditWindow& window = *editor.CurrentWindow;
      window.cursorCol = std::clamp(run.cursor.col, 1, kMaxLineChars);
      editor.TextChanged();
    }
  }
  if (answer == Answer::kReplaceAll) run.confirm = false;
  if (answer == Answer::kQuit || !run.repeat) return false;
  return NextStart(run, match, replace);
}

}  // namespace

void RunReplace(Editor& editor) {
  const SearchOptions options = ParseSearchOptions(editor.Prompts.searchOptions);
  ReplaceRun run{editor, options, LineMatcher(editor.Prompts.searchText, options), editor.Prompts.replaceText,
                 !options.noConfirm, options.global || options.local, {}, {}, {}};
  if (!SearchStart(editor, options, &run.at, &run.block)) return;
  EditWindow* owner = editor.CurrentWindow;
  if (options.local) owner = WindowOfLine(editor, editor.BlockBegin.line);
  if (owner == nullptr) return;
  const int fileId = owner->fileId;
  editor.BeginInterruptible();
  for (bool first = true; ReplaceStep(run, first); first = false) {
  }
  editor.EndInterruptible();
  if (run.changed) MarkTextModified(editor, fileId);
  if (!run.matched) {
    editor.ShowError(msg::kNotFound);
  } else {
    editor.GoToPosition({run.cursor.line, std::clamp(run.cursor.col, 1, kMaxLineChars)});
  }
  editor.ClearPromptLine();
  editor.TextReshaped(fileId);
}

void ReplaceCommand(Editor& editor, SearchState& state) {
  if (!AskSearchText(editor)) return;
  const std::optional<std::string> replacement =
      editor.PromptInput(MessageText(msg::kReplaceWith), plat::kScreenCols, editor.Prompts.replaceText);
  if (!replacement) return;
  editor.Prompts.replaceText = replacement->substr(0, kSearchTextMax);
  if (!AskOptions(editor, msg::kReplaceOptions)) return;
  state.last = SearchKind::kReplace;
  RunReplace(editor);
}

}  // namespace tarn
