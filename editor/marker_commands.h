#pragma once
// The ten text markers: set or clear one at the cursor, go to one, hide or
// show them all.

#include "editor/editor.h"

namespace tarn {

inline constexpr int kMarkerCount = 10;

// A marker already at the cursor (same line and column) is cleared, else it
// is set there; markers are shown afterwards.
void SetOrClearMarker(Editor& editor, int number);
void GoToMarker(Editor& editor, int number);
void HideOrShowMarkers(Editor& editor);

}  // namespace tarn
