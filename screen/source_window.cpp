/*
 * Shows the source file behind the code in place of the CODE window, following the PC and scrolled
 * by keys. DrawCodeArea looks the PC up in the debug map, opens the module's file and marks the
 * line, or gives the area back when there is no source. Three line numbers steer the view: the top
 * line kept by the buffer, the cursor line target_ and pcLine_. Keys change them and Draw paints
 * the result. Some Alt keys turn the cursor line into an address and set the PC or type a command
 * with it.
 */
#include "screen/source_window.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>

#include "commands/sim_context.h"
#include "simcore/cell_value.h"
#include "simcore/execute.h"
#include "sourcedebug/debug_map.h"
#include "textui/pick_list.h"

namespace zev {
namespace {

namespace keys = plat::keys;

constexpr plat::Rect kSmallArea{34, 1, 80, 12};
constexpr plat::Rect kLargeArea{20, 1, 80, 12};
constexpr int kFirstTextRow = 2;
constexpr int kRightStop = 60;      // Right and Ctrl-Right move only while below it
constexpr int kCtrlStep = 20;
constexpr int kTabWidth = 8;
constexpr char kEndOfFile = 26;
constexpr std::uint32_t kBreakpointAddresses = 0x400;

enum class MarkAttr : std::uint8_t { kCode, kHighlight, kBreakpoint };

struct LineMark {
  std::string_view marker;
  MarkAttr attr;
};

// Indexed by PC line * 4 + cursor line * 2 + breakpoint.
constexpr std::array<LineMark, 8> kLineMarks{{
    {"   ", MarkAttr::kCode},
    {"<B>", MarkAttr::kBreakpoint},
    {"   ", MarkAttr::kHighlight},
    {"<B>", MarkAttr::kHighlight},
    {"-->", MarkAttr::kCode},
    {"-B>", MarkAttr::kHighlight},
    {"-->", MarkAttr::kHighlight},
    {"-B>", MarkAttr::kHighlight},
}};

std::uint8_t AttrOf(MarkAttr attr, const SourceAttrs& attrs) {
  switch (attr) {
    case MarkAttr::kHighlight: return attrs.highlight;
    case MarkAttr::kBreakpoint: return attrs.breakpoint;
    case MarkAttr::kCode: break;
  }
  return attrs.code;
}

// A tab fills up to the next multiple of eight: after "ab" it adds 6 blanks, after eight
// characters a full 8.
std::string ExpandTabs(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') {
      out.append(kTabWidth - out.size() % kTabWidth, ' ');
    } else {
      out += c;
    }
  }
  return out;
}

// Control characters at the end go too. The cast keeps bytes from 0x80 up, which a signed char
// would make negative, from being cut as blanks.
std::string TrimRight(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

}  // namespace

SourceWindow::SourceWindow(plat::Screen& screen, plat::Keyboard& keyboard, SimContext& context,
                           SourceHost& host, std::filesystem::path folder)
    : screen_(screen), keyboard_(keyboard), context_(context), host_(host), folder_(std::move(folder)) {}

plat::Rect SourceWindow::Area() const { return large_ ? kLargeArea : kSmallArea; }

// Keeps the open file while module number and name both still match. On failure openModule_ stays
// 0, which is no module's number, since modules count from 1.
bool SourceWindow::EnsureModuleOpen() {
  DebugMap& map = *context_.map;
  const std::string& name = map.Modules().Name(selectedModule_);
  // A map loaded since may give the number another file.
  if (openModule_ == selectedModule_ && openName_ == name && buffer_.IsOpen()) return true;
  buffer_.Close();
  openModule_ = 0;
  auto file = FindModuleFile(folder_, name);
  // A map read from another folder (zev05k work/prog) names its sources as
  // the assembler opened them there: beside the map is looked at last.
  if (!file && !map.MapFolder().empty()) file = FindModuleFile(map.MapFolder(), name);
  if (!file || !buffer_.Open(*file)) return false;
  openModule_ = selectedModule_;
  openName_ = name;
  return true;
}

// Returns true when the area has been dealt with, either by showing source or by Leave putting the
// CODE window back, and false when source was not shown before and is not now, so nothing was
// drawn.
bool SourceWindow::DrawCodeArea() {
  DebugMap* map = context_.map;
  const auto pcRecord = map != nullptr && map->MapLoaded() && context_.state.sourceDisplay
                            ? map->LineForAddress(context_.machine.PC)
                            : std::nullopt;
  if (pcRecord) {
    const MapRecord& record = *pcRecord;
    pcLine_ = record.line;
    target_ = record.line;
    selectedModule_ = record.module;
    if (EnsureModuleOpen()) {
      if (!shown_) {
        shown_ = true;
        large_ = false;
        DrawForm();
      } else {
        // A browse mode may have written its title over the frame.
        DrawFrame();
      }
      ShowPcLine();
      return true;
    }
  }
  if (!shown_) {
    buffer_.Close();
    openModule_ = 0;
    return false;
  }
  Leave();
  return true;
}

void SourceWindow::Leave() {
  const SourceAttrs attrs = host_.Attrs();
  if (large_) {
    screen_.FillRect(kLargeArea, ' ', attrs.code);
    large_ = false;
  }
  shown_ = false;
  buffer_.Close();
  openModule_ = 0;
  host_.RestoreCodeWindow();
}

void SourceWindow::DrawForm() {
  screen_.FillRect(Area(), ' ', host_.Attrs().code);
  DrawFrame();
}

void SourceWindow::DrawFrame() {
  const SourceAttrs attrs = host_.Attrs();
  screen_.DrawFrame(Area(), attrs.frame, attrs.frame, " SOURCE ");
}

void SourceWindow::Draw() {
  if (!shown_) return;
  const SourceAttrs attrs = host_.Attrs();
  const plat::Rect area = Area();
  // Two frame columns and the three-character marker come off: the small area has 80 - 34 - 4 = 42
  // text columns, the large one 56.
  const int width = area.right - area.left - 4;
  const int top = buffer_.TopLine();
  std::array<bool, kTextRows> breakpoint{};
  for (std::uint32_t address = 0; address < kBreakpointAddresses; ++address) {
    if (!context_.machine.Breakpoints.BreakpointAt(address)) continue;
    const BreakpointEntry& entry = context_.machine.Breakpoints.Entry(static_cast<std::uint16_t>(address));
    const int row = entry.line - top;
    // Breakpoints of other modules can have the same line number, so the module must match as
    // well.
    if (entry.marker == openModule_ && row >= 0 && row < kTextRows) breakpoint[static_cast<std::size_t>(row)] = true;
  }
  const auto lines = buffer_.LinesFromTop(kTextRows);
  for (int r = 0; r < kTextRows; ++r) {
    const int line = top + r;
    std::string shown;
    if (lines[static_cast<std::size_t>(r)]) {
      const std::string text = ExpandTabs(*lines[static_cast<std::size_t>(r)]);
      // offset_ counts from 1: with offset 5, "abcdef" shows "ef", while "abcd" is too short and
      // leaves a blank row.
      if (static_cast<int>(text.size()) >= offset_) shown = text.substr(static_cast<std::size_t>(offset_ - 1));
      if (!shown.empty() && shown.front() == kEndOfFile) shown.clear();
    }
    // Pads short lines and cuts long ones, so old text is overwritten and the frame is not.
    shown.resize(static_cast<std::size_t>(width), ' ');
    // A PC line with a breakpoint and the cursor elsewhere gives 4 + 0 + 1 = 5, the "-B>" entry.
    const std::size_t index = (line == pcLine_ ? 4U : 0U) + (line == target_ ? 2U : 0U) +
                              (breakpoint[static_cast<std::size_t>(r)] ? 1U : 0U);
    const LineMark& mark = kLineMarks[index];
    screen_.WriteAt(kFirstTextRow + r, area.left + 1, std::string(mark.marker) + shown,
                    AttrOf(mark.attr, attrs));
  }
}

void SourceWindow::SetTarget(int line) { target_ = std::max(line, 1); }

void SourceWindow::GoToLine(int line) {
  SetTarget(buffer_.TopTo(line));
  // The line asked for stands on the second text row.
  if (buffer_.TopLine() > 1) buffer_.TopUp();
  Draw();
}

void SourceWindow::ShowPcLine() {
  const int top = buffer_.TopLine();
  // A PC on the last text row also scrolls, so the line after it can be seen; otherwise the view
  // stays still while stepping.
  if (pcLine_ - top >= kTextRows - 1 || pcLine_ < top) {
    GoToLine(pcLine_);
    return;
  }
  target_ = pcLine_;
  Draw();
}

// Like PageDown and ToEnd this only moves; HandleKey draws afterwards. The loop ends early when
// TopUp can go no further.
void SourceWindow::PageUp() {
  for (int i = 0; i < kTextRows && buffer_.TopUp(); ++i) {
  }
  target_ = buffer_.TopLine();
}

void SourceWindow::PageDown() {
  for (int i = 0; i < kTextRows && buffer_.TopLine() < buffer_.TotalLines() && buffer_.TopDown(); ++i) {
  }
  target_ = buffer_.TopLine();
}

void SourceWindow::ToEnd() {
  buffer_.TopTo(std::numeric_limits<int>::max());
  // The walk stops after the last line end, one line past the last line;
  // a last line without a line end is the top itself and stays in view.
  const int up = buffer_.TopLine() > buffer_.TotalLines() ? kTextRows : kTextRows - 1;
  for (int i = 0; i < up && buffer_.TopUp(); ++i) {
  }
  target_ = buffer_.TopLine();
}

bool SourceWindow::HandleKey(plat::Key key) {
  if (!shown_) return false;
  const int top = buffer_.TopLine();
  if (key == keys::kUp) {
    if (target_ > 1) --target_;
    if (target_ < top) buffer_.TopUp();
  } else if (key == keys::kDown) {
    if (target_ < buffer_.TotalLines()) ++target_;
    if (target_ > top + kTextRows - 1) buffer_.TopDown();
  } else if (key == keys::kPgUp) {
    PageUp();
  } else if (key == keys::kPgDn) {
    PageDown();
  } else if (key == keys::kHome || key == keys::kCtrlPgUp) {
    GoToLine(1);
  } else if (key == keys::kEnd || key == keys::kCtrlPgDn) {
    ToEnd();
  } else if (key == keys::kLeft) {
    if (offset_ > 1) --offset_;
  } else if (key == keys::kRight) {
    if (offset_ < kRightStop) ++offset_;
  } else if (key == keys::kCtrlLeft) {
    if (offset_ > kCtrlStep) offset_ -= kCtrlStep;
  } else if (key == keys::kCtrlRight) {
    // From 1 the steps give 21, 41 and 61, where Ctrl-Right stops; Ctrl-Left returns over the same
    // columns to 1.
    if (offset_ < kRightStop) offset_ += kCtrlStep;
  } else {
    return false;
  }
  Draw();
  return true;
}

// Needs context_.map to be set; the callers test the pointer first. A cursor line without code
// gives a message, a bell and nullopt.
std::optional<std::uint16_t> SourceWindow::CursorAddress() {
  const DebugMap& map = *context_.map;
  // A larger line number would wrap in the cast, 65537 becoming 1, and find the wrong code.
  if (target_ <= std::numeric_limits<std::uint16_t>::max()) {
    if (const auto record = map.AddressForLine(selectedModule_, static_cast<std::uint16_t>(target_)))
      return static_cast<std::uint16_t>(record->address);
  }
  host_.EndOpenLine();
  context_.sink.WriteLine(kNoCodeForLine);
  context_.sink.Bell();
  return std::nullopt;
}

// The command is not run here: its keys are queued to be read as if the user had typed them.
void SourceWindow::TypeCommand(std::string_view command, std::uint16_t address) {
  // Pushed in front of the waiting keys, so last key first.
  const std::string line = std::string(command) + Hex4(address);
  keyboard_.PushKey(keys::kEnter);
  for (auto c = line.rbegin(); c != line.rend(); ++c)
    keyboard_.PushKey(plat::Key::Char(static_cast<std::uint8_t>(*c)));
}

// The PC is stored first because the drawing and the decoding both read it from the machine. With
// no code on the cursor line nothing changes.
void SourceWindow::SetPcToCursor() {
  const auto address = CursorAddress();
  if (!address) return;
  context_.machine.PC = *address;
  host_.RefreshPc();
  DrawCodeArea();
  DecodeAtPc(context_.machine);
}

bool SourceWindow::HandleAltKey(plat::Key key) {
  const char letter = keys::AltChar(key);
  DebugMap* map = context_.map;
  if (letter == 'M') {
    if (map != nullptr && map->MapLoaded()) PickModule();
    return true;
  }
  if (letter != 'P' && letter != 'G' && letter != 'B' && letter != 'F' && letter != 'L' &&
      letter != 'Z')
    return false;
  // The key still counts as used, though there is no source window or map to act on.
  if (!shown_ || map == nullptr) return true;
  switch (letter) {
    case 'P': SetPcToCursor(); break;
    case 'G':
      if (const auto address = CursorAddress()) TypeCommand("GOTIL ", *address);
      break;
    case 'B':
      // Without code the prompt comes back after the message, with the
      // characters typed before the key.
      if (const auto address = CursorAddress()) TypeCommand("BR ", *address);
      break;
    case 'F': Find(); break;
    case 'L': FindNext(); break;
    default: Zoom(); break;
  }
  return true;
}

// Acts only when the Alt state changes. The restoring branch does not ask for shown_, so the
// function key line returns even if the window closed while Alt was down.
void SourceWindow::PollAltLine(bool altHeld) {
  if (altHeld && !altLineShown_ && shown_) {
    screen_.WriteCharsAt(25, 3, kAltLine);
    altLineShown_ = true;
  } else if (!altHeld && altLineShown_) {
    host_.RestoreFunctionKeyLine();
    altLineShown_ = false;
  }
}

void SourceWindow::Search() {
  context_.sink.Write("Searching ... ");
  for (;;) {
    const auto line = buffer_.LinesFromTop(1).front();
    const bool moved = buffer_.TopDown();
    if (line && line->find(findText_) != std::string::npos) {
      if (moved) buffer_.TopUp();
      target_ = buffer_.TopLine();
      Draw();
      context_.sink.WriteLine("done");
      return;
    }
    if (!moved) break;
  }
  context_.sink.WriteLine("not found");
  GoToLine(returnLine_);
  target_ = buffer_.TopLine();
  Draw();
}

void SourceWindow::Find() {
  std::string typed;
  // The answer replaces the find text even when empty, so that Find Next
  // after an empty answer finds nothing either.
  if (!host_.AskLine("String to find : ", typed)) typed.clear();
  findText_ = typed.substr(0, 255);
  if (findText_.empty()) return;
  returnLine_ = buffer_.TopLine();
  GoToLine(1);
  Search();
}

void SourceWindow::FindNext() {
  if (findText_.empty()) return;
  host_.EndOpenLine();
  // Steps off the top line, where the last match was placed, or it would be found again.
  buffer_.TopDown();
  Search();
}

void SourceWindow::Zoom() {
  const SourceAttrs attrs = host_.Attrs();
  // Blanks the old area before large_ flips, because Area() depends on it.
  screen_.FillRect(Area(), ' ', attrs.code);
  large_ = !large_;
  if (!large_) host_.RestoreChip();
  DrawForm();
  GoToLine(target_);
}

void SourceWindow::PickModule() {
  const ModuleTable& modules = context_.map->Modules();
  std::vector<std::string> names;
  for (int i = 1; i <= modules.Count(); ++i) names.push_back(modules.Name(i));
  if (names.empty()) return;
  const SourceAttrs attrs = host_.Attrs();
  tui::PickListOptions options;
  options.left = 20;
  options.top = 10;
  options.bottom = 20;
  options.width = 36;
  options.header = " MODULES ";
  options.colours = {attrs.frame, attrs.frame, attrs.text, attrs.highlight,
                     attrs.text, attrs.highlight, attrs.text};
  tui::PickList list(std::move(names), options);
  const tui::PickResult result = list.Run(screen_, keyboard_);
  if (result.outcome != tui::PickOutcome::kChosen) return;
  selectedModule_ = static_cast<std::uint8_t>(result.index + 1);
  // The module that holds the PC keeps its PC line and marker in view;
  // any other module opens at line 1.
  const auto pcRecord = context_.state.sourceDisplay ? context_.map->LineForAddress(context_.machine.PC)
                                                      : std::nullopt;
  const bool holdsPc = pcRecord && pcRecord->module == selectedModule_;
  target_ = holdsPc ? pcRecord->line : 1;
  // Lines count from 1, so 0 leaves every row without the PC marker.
  pcLine_ = holdsPc ? pcRecord->line : 0;
  if (!shown_) return;
  if (!EnsureModuleOpen()) {
    Leave();
    return;
  }
  if (holdsPc)
    ShowPcLine();
  else
    GoToLine(1);
}

// CursorAddress has already reported a line without code, so the early return prints nothing more.
// T follows the decimal number, H the hexadecimal one.
void SourceWindow::Info() {
  if (!shown_ || context_.map == nullptr) return;
  const auto address = CursorAddress();
  if (!address) return;
  const DebugMap& map = *context_.map;
  context_.sink.WriteLine("Filename    : " + TrimRight(map.Modules().Name(selectedModule_)));
  context_.sink.WriteLine("Line number : " + std::to_string(target_) + "T");
  context_.sink.WriteLine("Address     : " + Hex4(*address) + "H");
  context_.sink.WriteLine("Disassembly : " + host_.DisassemblyAt(*address));
}

void SourceWindow::ToggleSourceDisplay() {
  context_.state.sourceDisplay = !context_.state.sourceDisplay;
  if (!context_.state.sourceDisplay) {
    if (shown_) Leave();
    return;
  }
  // Turning the display on does not itself open the window; that is left to the refresh of the
  // code area.
  context_.machine.hooks.screen->RefreshCodeArea();
}

}  // namespace zev
