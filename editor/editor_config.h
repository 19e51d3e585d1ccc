// The configuration blocks built into tarn05k, each behind its signature
// text so the program file can be patched: the editor's settings ("MAIN
// INSTALLATION AREA", which also holds the assembler and serial settings)
// and the screen's ("SCREEN INSTALLATION AREA"). Working copies are taken
// at start-up and never written back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarn {

struct EditorConfig {
  std::array<char, 23> signature;         // length 22, "MAIN INSTALLATION AREA"
  uint16_t undoLimit;                     // initial UndoLimit
  std::array<char, 4> defaultExtension;   // length-prefixed, at most 3 characters
  bool insertMode;                        // new windows
  bool autoIndent;                        // new windows
  bool fixedTabs;                         // new windows
  uint16_t tabSize;                       // reading, blank compression, fixed tabs
  bool compressBlanks;                    // on save
  // Assembler options (the workbench menu; listing, object and map are set
  // on at start-up whatever this block holds).
  bool listing;
  char objectKind;                        // 's' S-records, 'h' Intel HEX, 0 off
  bool debugMap;
  bool cycles;
  bool macrosShown;
  bool includesShown;
  // Serial line and download pacing (the terminal window).
  uint8_t comPort;                        // 1 or 2
  uint16_t baud;                          // 110 .. 19200
  char parity;                            // 'N', 'O', 'E'
  uint8_t dataBits;                       // 7 or 8
  uint8_t stopBits;                       // 1 or 2
  uint16_t charDelay;                     // ms after every byte sent
  uint16_t lineDelay;                     // ms more after every LF
};

// Colour slots of the screen block that the editor and the shell read.
enum ColourSlot : int {
  kNormalText = 0,
  kMarkedBlock = 1,
  kWindowStatus = 2,  // also the marker digits and a found string
  kPromptLine = 3,
  kShellSlot4 = 4,
  kShellSlot9 = 9,
};

struct ScreenConfig {
  std::array<char, 25> signature;         // length 24, "SCREEN INSTALLATION AREA"
  uint8_t editorLastRow;                  // 24
  std::array<uint8_t, 16> monochrome;
  std::array<uint8_t, 16> colour;
  uint8_t ega;
};

extern const EditorConfig kEditorConfigBlock;
extern const ScreenConfig kScreenConfigBlock;

// The default extension as text ("asm"), and setting it (cut to 3).
std::string DefaultExtension(const EditorConfig& config);
void SetDefaultExtension(EditorConfig& config, std::string_view extension);

// The attribute of a slot for a monochrome or a colour screen.
uint8_t SlotAttr(const ScreenConfig& config, bool monochrome, int slot);

}  // namespace tarn
