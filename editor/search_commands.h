#pragma once
// Find, find and replace, and repeat: the prompts, the starting point, going
// to a match and showing it, the replacement loop and its questions.

#include "editor/editor.h"
#include "editor/search_lines.h"

namespace tarn {

inline constexpr std::size_t kSearchTextMax = 80;
inline constexpr std::size_t kSearchOptionsMax = 6;

enum class SearchKind { kNone, kFind, kReplace };

struct SearchState {
  SearchKind last = SearchKind::kNone;  // what repeat runs again
};

void FindCommand(Editor& editor, SearchState& state);
void ReplaceCommand(Editor& editor, SearchState& state);
void RepeatSearch(Editor& editor, SearchState& state);

// Find and replace with the remembered texts and options.
void RunFind(Editor& editor);
void RunReplace(Editor& editor);

// Pieces shared by find and replace.
// The " Search for" prompt: the text, or nullopt for Esc or an empty answer.
std::optional<std::string> AskSearchText(Editor& editor);
// An options prompt; false for Esc.
bool AskOptions(Editor& editor, int prompt);
// Where a search starts: the block (L), the text's start or end (G) or the
// cursor; false after "No block is defined".
bool SearchStart(Editor& editor, const SearchOptions& options, LinePosition* start, SearchBlock* block);
// Moves the cursor to a match (after it, or onto it when backward) and
// scrolls sideways so that the match shows; false when it cannot.
bool GoToMatch(Editor& editor, LinePosition match, int length, bool backward);
// Redraws and paints the match in the window-status colour.
void ShowMatch(Editor& editor, LinePosition match, int length);

}  // namespace tarn
