/*
 * Marker numbers count from 0 and are tested before they index TextMarkers; an invalid one shows
 * an error and changes nothing. Setting and hiding only alter the editor's state and ask for a
 * redraw, while GoToPosition makes the move.
 */
#include "editor/marker_commands.h"

namespace tarn {

namespace {

bool ValidMarker(Editor& editor, int number) {
  if (number >= 0 && number < kMarkerCount) return true;
  editor.ShowError(msg::kInvalidMarker);
  return false;
}

}  // namespace

void SetOrClearMarker(Editor& editor, int number) {
  if (!ValidMarker(editor, number)) return;
  EditWindow& window = *editor.CurrentWindow;
  TextPosition& marker = editor.TextMarkers[static_cast<std::size_t>(number)];
  const TextPosition here{window.currentLine, window.cursorCol};
  // Keep the old line before the marker is overwritten: its flag must be refreshed as well as the
  // new line's.
  TextLine* old = marker.line;
  marker = marker == here ? TextPosition{} : here;
  editor.RefreshMarkerFlag(old);
  editor.RefreshMarkerFlag(here.line);
  editor.MarkersHidden = false;
  editor.RedrawNeeded = true;
}

void GoToMarker(Editor& editor, int number) {
  if (!ValidMarker(editor, number)) return;
  editor.GoToPosition(editor.TextMarkers[static_cast<std::size_t>(number)]);
}

void HideOrShowMarkers(Editor& editor) {
  editor.MarkersHidden = !editor.MarkersHidden;
  editor.RedrawNeeded = true;
}

}  // namespace tarn
