// A window's text as the assembler's line source: an assembly reads the
// lines straight from the editor's memory.
#pragma once

#include "assembler/line_source.h"
#include "editor/edit_window.h"

namespace tarn {

class EditorLineSource final : public LineSource {
 public:
  explicit EditorLineSource(const EditWindow& window) : window_(window) {}

  LineRef FirstLineOf() override;
  LineRef NextLine(LineRef line) override;
  int LineLength(LineRef line) override;
  const char* LineChars(LineRef line) override;

 private:
  const EditWindow& window_;
};

}  // namespace tarn
