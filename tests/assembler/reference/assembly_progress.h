#pragma once
// What the assembler tells the assemble window while it runs, and the
// keyboard poll it makes after every line.

#include <string_view>

namespace tarn_reference {

class AssemblyProgress {
 public:
  virtual ~AssemblyProgress() = default;
  virtual void ShowPass(std::string_view caption) = 0;
  virtual void ShowLabels(long count) = 0;
  virtual void ShowTotalLines(long count) = 0;
  virtual void ShowCurrentLine(std::string_view text) = 0;
  virtual void ShowFileName(std::string_view text) = 0;
  // Start of pass 2: blanks the total and current line fields together.
  virtual void ClearLineCounters() {}
  // Reads a waiting key, if any: true for Esc; other keys are discarded.
  virtual bool EscPressed() = 0;
};

// Batch runs: nothing to show, no keyboard.
class SilentProgress final : public AssemblyProgress {
 public:
  void ShowPass(std::string_view) override {}
  void ShowLabels(long) override {}
  void ShowTotalLines(long) override {}
  void ShowCurrentLine(std::string_view) override {}
  void ShowFileName(std::string_view) override {}
  bool EscPressed() override { return false; }
};

}  // namespace tarn_reference
