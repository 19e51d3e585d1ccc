#pragma once
// What the shell asks of the editor: its windows, its prompt line, its
// typeahead and its file commands. The program plugs in the editor; tests
// plug in a small fake.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "assembler/line_source.h"

namespace tarn {

// The name of a window the user has not named.
inline constexpr char kUnnamedWindow[] = "NONAME.ASM";

// Colour slots of the screen configuration the shell draws with.
enum class ShellColour { kNormalText, kMarkedBlock, kPromptLine, kError, kWindow };

class EditorPort {
 public:
  virtual ~EditorPort() = default;

  virtual int WindowCount() = 0;
  // The current window's file name as the editor holds it.
  virtual std::string CurrentFileName() = 0;
  // The current window's lines, for the assembler.
  virtual LineSource& CurrentText() = 0;
  // Moves the current window's cursor to line (stopping at the last line)
  // with two lines of context above it when line > 2; the screen row that
  // shows the cursor's line comes back.
  virtual int ShowLine(long line) = 0;

  // The prompt line (row 1).
  virtual void ShowPromptLine(std::string_view text) = 0;
  virtual void ClearPromptLine() = 0;
  // A prompt-line input of a file name; nullopt when abandoned.
  virtual std::optional<std::string> PromptFileName(std::string_view prompt) = 0;
  virtual std::string DefaultExtension() = 0;

  // Keys fed into the typeahead as stuffed keys (the PC key bytes).
  virtual void StuffKeys(std::string_view keyBytes) = 0;
  // The key bytes bound to an editor command, or "" when none is.
  virtual std::string KeysOf(int command) = 0;
  // Runs one editor command now (the add-window command, 46).
  virtual void RunCommand(int command) = 0;
  // The add-window command on a name given whole, and the longest name its
  // prompt takes.
  virtual void AddWindowNamed(const std::string& name) = 0;
  virtual std::size_t PathnamePromptChars() = 0;

  // Saves the current window (the save-as prompt for an unnamed one).
  virtual void SaveCurrentWindow() = 0;
  // Closes the current window, asking to save a modified text; false when
  // the user kept it open (Esc at the question).
  virtual bool CloseCurrentWindow() = 0;

  // Saves the current window and closes it when the save went through
  // (for an unnamed text the save-as prompt; abandoning it keeps the window).
  virtual void SaveAndCloseCurrentWindow() = 0;
  // True once the editor has ended (its last window closed).
  virtual bool Ended() = 0;

  // The terminal window narrows the editor to rows 2..row (24 when closed).
  virtual void SetEditorLastRow(int row) = 0;

  // Draws every window, the function-key line and the prompt line again.
  virtual void RedrawAll() = 0;
  virtual uint8_t Colour(ShellColour slot) = 0;
};

}  // namespace tarn
