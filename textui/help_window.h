// The help window: an index of topic titles to pick from, and a scrolling
// page for one topic.
#pragma once

#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "textui/colours.h"
#include "textui/help_text.h"

namespace tui {

struct HelpWindowOptions {
  // The topic page: outer frame from (pageLeft, pageTop) to pageBottom,
  // pageWidth columns wide (clipped at the screen edge). pageWidth 0 fits
  // the page to the longest line of any topic, moving it left where it
  // would pass the screen edge, so that no line is cut.
  int pageLeft = 15;
  int pageTop = 2;
  int pageBottom = 22;
  int pageWidth = 52;
  // The index: a pick list from (indexLeft, indexTop) down to indexBottom.
  int indexLeft = 20;
  int indexTop = 3;
  int indexBottom = 23;
  int indexColumns = 2;
  Colours colours = kDefaultColours;
  std::string indexHeader = " Help index ";
};

class HelpWindow {
 public:
  HelpWindow(const HelpText& help, HelpWindowOptions options = {});

  // The topic picked from the index, 1-based; 0 when the user left it.
  int PickTopic(plat::Screen& screen, plat::Keyboard& keyboard);

  // Shows topic n until Esc (or Enter); Up/Down/PgUp/PgDn/Home/End scroll.
  // False, with nothing shown, when there is no topic n.
  bool ShowTopic(plat::Screen& screen, plat::Keyboard& keyboard, int topic);

  // Index and pages in turn until the user leaves the index.
  void Run(plat::Screen& screen, plat::Keyboard& keyboard);

  int TopicCount() const { return static_cast<int>(help_.topics.size()); }

  // Where the topic pages stand, frame included.
  plat::Rect PageRect() const;

 private:
  const HelpText& help_;
  HelpWindowOptions options_;
  int lastPicked_ = 0;
};

}  // namespace tui
