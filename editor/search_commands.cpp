/*
 * Asks for the search text and options, finds the next match and shows it. The prompts store their
 * answers in editor.Prompts, and RunFind reads them from there, so a search can be repeated
 * without asking again. SearchStart picks the starting place, GoToMatch moves cursor and view, and
 * ShowMatch then lights the match. SearchState holds which kind of search ran last.
 */
#include "editor/search_commands.h"

#include <algorithm>

#include "editor/block_commands.h"

namespace tarn {

// Leaving the prompt or emptying it gives no value and keeps the earlier search text, which is
// offered again next time.
std::optional<std::string> AskSearchText(Editor& editor) {
  std::optional<std::string> text =
      editor.PromptInput(MessageText(msg::kSearchFor), plat::kScreenCols, editor.Prompts.searchText);
  if (!text || text->empty()) return std::nullopt;
  editor.Prompts.searchText = text->substr(0, kSearchTextMax);
  return editor.Prompts.searchText;
}

bool AskOptions(Editor& editor, int prompt) {
  const std::optional<std::string> options = editor.PromptInput(MessageText(prompt), 10, editor.Prompts.searchOptions);
  // Unlike the search text, empty options are a valid answer and are stored.
  if (!options) return false;
  editor.Prompts.searchOptions = options->substr(0, kSearchOptionsMax);
  return true;
}

namespace {

TextLine* LastLineFrom(TextLine* line) {
  while (line->next != nullptr) line = line->next;
  return line;
}

}  // namespace

void RunFind(Editor& editor) {
  const SearchOptions options = ParseSearchOptions(editor.Prompts.searchOptions);
  LinePosition start;
  SearchBlock block;
  if (!SearchStart(editor, options, &start, &block)) return;
  editor.ShowMessage(MessageText(msg::kSearching));
  const LineMatcher matcher(editor.Prompts.searchText, options);
  // The request points at matcher and block, which are locals here, so it must not outlive this
  // call.
  const SearchRequest request{&matcher, options.backward, options.local ? &block : nullptr, start,
                              [&] { return editor.CheckAbort(); }};
  LinePosition found;
  editor.BeginInterruptible();
  const SearchOutcome outcome = SearchText(request, &found);
  editor.EndInterruptible();
  // An aborted search ends without a message, and the cursor has not moved.
  if (outcome == SearchOutcome::kAborted) return;
  if (outcome == SearchOutcome::kNotFound) {
    editor.ShowError(msg::kNotFound);
    return;
  }
  if (!GoToMatch(editor, found, matcher.Length(), options.backward)) return;
  ShowMatch(editor, found, matcher.Length());
  // The match stays lit until a key comes; that key is then handled as usual.
  editor.PushBackKey(editor.ReadKeyByte());
}

// Fills *block only for a local search. When it returns false, neither *start nor *block has been
// set.
bool SearchStart(Editor& editor, const SearchOptions& options, LinePosition* start, SearchBlock* block) {
  EditWindow& window = *editor.CurrentWindow;
  if (options.local) {
    if (!editor.BlockExists()) {
      editor.ShowError(msg::kNoBlock);
      return false;
    }
    // The block's end column is the first one outside it, so a backward search starts one column
    // before.
    block->begin = {editor.BlockBegin.line, editor.BlockBegin.col};
    block->end = {editor.BlockEnd.line, editor.BlockEnd.col};
    *start = options.backward ? LinePosition{block->end.line, block->end.col - 1} : block->begin;
    return true;
  }
  if (options.global) {
    if (options.backward) {
      // Walking on from the current line is enough to reach the end of the text.
      TextLine* last = LastLineFrom(window.currentLine);
      *start = {last, LineLength(last)};
    } else {
      *start = {editor.FirstLineOf(window), 1};
    }
    return true;
  }
  *start = {window.currentLine, options.backward ? window.cursorCol - 1 : window.cursorCol};
  return true;
}

bool GoToMatch(Editor& editor, LinePosition match, int length, bool backward) {
  // Forward, the cursor lands behind the match, so repeating the search does not find it again: a
  // match at column 10 of length 3 puts it at 13. Backward it lands on 10, and the next search
  // starts at 9.
  const int col = std::min(backward ? match.col : match.col + length, kMaxLineChars);
  if (!editor.GoToPosition({match.line, col})) return false;
  EditWindow& window = *editor.CurrentWindow;
  const int end = match.col + length - 1;
  // Scrolls sideways until the match shows, with one column before it if there is one: column 10
  // gives leftCol 9. If its end lies too far right, the next line moves the view on: end 100 with
  // leftCol 1 gives 22.
  if (window.leftCol >= match.col) window.leftCol = match.col >= 2 ? match.col - 1 : match.col;
  if (end >= window.leftCol + 78) window.leftCol = end - 78;
  return true;
}

void ShowMatch(Editor& editor, LinePosition match, int length) {
  // The background work first, so the status row shows the match's line.
  editor.ClearPromptLine();
  editor.RedrawNeeded = true;
  editor.Idle();
  // The match keeps its colour through redraws until the next key.
  editor.ShowFoundString(match.line, match.col, length);
  editor.RedrawAll();
  editor.ShowScreen();
}

void FindCommand(Editor& editor, SearchState& state) {
  if (!AskSearchText(editor)) return;
  // Set between the two prompts, so leaving the options prompt still makes a find, with the new
  // text, the search to repeat.
  state.last = SearchKind::kFind;
  if (!AskOptions(editor, msg::kFindOptions)) return;
  RunFind(editor);
}

// Asks nothing: the stored text and options are used again, from the present cursor unless the
// options say otherwise.
void RepeatSearch(Editor& editor, SearchState& state) {
  if (state.last == SearchKind::kFind) RunFind(editor);
  if (state.last == SearchKind::kReplace) RunReplace(editor);
}

}  // namespace tarn
