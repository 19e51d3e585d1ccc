/*
 * Lets a reader walk a window's text line by line; each reference is the editor's own TextLine, so
 * nothing is copied and the lines must outlive the walk.
 */
#include "editor/editor_line_source.h"

#include "editor/text_line.h"

namespace tarn {
namespace {

const TextLine* AsLine(LineSource::LineRef line) { return static_cast<const TextLine*>(line); }

}  // namespace

LineSource::LineRef EditorLineSource::FirstLineOf() {
  // The window may be scrolled down, so go back from its top line to the start.
  return window_.topLine == nullptr ? nullptr : FirstLineFrom(window_.topLine);
}

LineSource::LineRef EditorLineSource::NextLine(LineRef line) {
  return line == nullptr ? nullptr : AsLine(line)->next;
}

int EditorLineSource::LineLength(LineRef line) { return tarn::LineLength(AsLine(line)); }

const char* EditorLineSource::LineChars(LineRef line) { return tarn::LineChars(AsLine(line)); }

}  // namespace tarn
