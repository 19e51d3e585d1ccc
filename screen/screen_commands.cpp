/*
 * Connects the commands and keys that concern the whole screen with the colour dialog, the source
 * window and the help window. The ScreenWithDialogs methods pass requests on to the source window
 * if there is one, and redraw everything after a change of colours. Help is built anew at each
 * opening: BuiltInHelp turns the topic table into lines, FitPageToText sizes the page, and
 * OpenHelpWindow shows the index or one topic.
 */
#include "screen/screen_commands.h"

#include "commands/run_commands.h"

#include <algorithm>
#include <string>

#include "commands/display_commands.h"
#include "commands/help_text.h"
#include "screen/colours_dialog.h"
#include "textui/help_window.h"

namespace zev {
namespace {

tui::HelpText BuiltInHelp() {
  tui::HelpText help;
  for (const HelpTopic& topic : HelpTopics()) {
    tui::HelpTopic shown;
    shown.title = std::string(topic.title);
    std::string_view text = topic.text;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      shown.lines.emplace_back(text.substr(0, end));
      // Moves past the line just taken. "a\n\nb" gives three lines with an empty one in the
      // middle, while a single line end at the close of the text adds none.
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    help.topics.push_back(std::move(shown));
  }
  return help;
}

// The topic page is as wide as the widest line of the built-in texts needs
// (up to the whole screen) and centred, so no line is cut at the frame.
void FitPageToText(const tui::HelpText& help, tui::HelpWindowOptions& options) {
  std::size_t widest = 0;
  for (const tui::HelpTopic& topic : help.topics)
    for (const std::string& line : topic.lines) widest = std::max(widest, line.size());
  const int width = std::min(static_cast<int>(widest) + 4, plat::kScreenCols);
  // The preset width is the lower limit. On 80 columns a widest line of 70 gives a width of 74, if
  // the preset is no larger, and a left edge at (80 - 74) / 2 + 1 = 4.
  options.pageWidth = std::max(width, options.pageWidth);
  options.pageLeft = (plat::kScreenCols - options.pageWidth) / 2 + 1;
}

// Compares addresses, not titles, so wanted has to point into the table that HelpTopics() gives.
// Numbers start at 1, and 0 means not found.
int TopicNumber(const HelpTopic* wanted) {
  const auto topics = HelpTopics();
  for (std::size_t i = 0; i < topics.size(); ++i)
    if (&topics[i] == wanted) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

// Every field shows the machine's real state again after the redraw,
// the trace mark and the DEBUG window's lines included.
void ScreenWithDialogs::RedrawWithColours() {
  // Taken before RedrawScreen and put back after it, so that the text outlasts the redraw.
  const DebugWindow::Kept kept = Debug().Keep();
  RedrawScreen();
  Debug().PutBack(kept);
  RefreshAll();
  ShowCycles();
  ShowTraceIndicator(TraceIndicatorText(Context().machine.Trace));
}

void ScreenWithDialogs::ToggleSourceDisplay() {
  if (SourceWindow* source = Source()) {
    source->ToggleSourceDisplay();
  } else {
    // Without a source window the setting is still switched, directly in the shared state.
    Context().state.sourceDisplay = !Context().state.sourceDisplay;
  }
}

void ScreenWithDialogs::ShowSourceInfo() {
  if (SourceWindow* source = Source()) source->Info();
}

// False tells the caller that no source window is showing and nothing was drawn.
bool ScreenWithDialogs::RedrawBreakpointMarks() {
  SourceWindow* source = Source();
  if (source == nullptr || !source->Shown()) return false;
  source->Redraw();
  return true;
}

void ScreenWithDialogs::RunColoursDialog() {
  // The zev:: is needed: inside the class the bare name would find this method, which takes no
  // arguments.
  zev::RunColoursDialog(Screen(), keyboard_, Context().colours);
  RedrawWithColours();
  SaveColours(Context(), folder_);
}

// Unlike the colour dialog, this does not call SaveColours.
void ScreenWithDialogs::ShowMonochrome() {
  Screen().SetMonochrome(true);
  RedrawWithColours();
}

void ScreenWithDialogs::OpenHelp(std::string_view words) { OpenHelpWindow(*this, words); }

void OpenHelpWindow(ScreenWithDialogs& screen, std::string_view words) {
  OpenHelpWindow(screen, screen.Keyboard(), words);
}

void OpenHelpWindow(ScreenWithDialogs& screen, plat::Keyboard& keyboard, std::string_view words) {
  const tui::HelpText help = BuiltInHelp();
  tui::HelpWindowOptions options;
  FitPageToText(help, options);
  const std::uint8_t attr = screen.Attr(ColourSlot::kHelp);
  options.colours = {attr, attr, attr, screen.Attr(ColourSlot::kHighlight), attr, attr, attr};
  options.indexHeader = " ZEV05K help ";
  tui::HelpWindow window(help, options);
  plat::Screen& s = screen.Screen();
  const plat::CursorState cursor = s.Cursor();
  // No words open the index, known words their topic, and unknown ones leave a message in the
  // DEBUG window without opening the help.
  if (words.empty()) {
    window.Run(s, keyboard);
  } else if (const HelpTopic* topic = FindHelpTopic(words)) {
    window.ShowTopic(s, keyboard, TopicNumber(topic));
  } else {
    screen.Debug().WriteLine("No help topic " + std::string(words) + ". HELP lists the topics.");
  }
  s.SetCursor(cursor.row, cursor.col);
  if (cursor.visible) s.ShowCursor();
}

}  // namespace zev
