#include "platform/terminal_display.h"

#include <curses.h>
#include <term.h>

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"

namespace plat {
namespace {

// PC colour numbers in curses order: the PC counts blue as 1, curses red.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

struct AcsStandIn {
  uint8_t code;  // CP437
  char acs;      // the terminal's line-drawing character
};

// Where the locale cannot show the PC's box and block characters, the
// terminal's own line-drawing set stands in (double lines drawn single).
constexpr AcsStandIn kAcsStandIns[] = {
    {0xC4, 'q'}, {0xCD, 'q'}, {0xB3, 'x'}, {0xBA, 'x'}, {0xDA, 'l'}, {0xC9, 'l'},
    {0xD5, 'l'}, {0xD6, 'l'}, {0xBF, 'k'}, {0xBB, 'k'}, {0xB8, 'k'}, {0xB7, 'k'},
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD4, 'm'}, {0xD3, 'm'}, {0xD9, 'j'}, {0xBC, 'j'},
    {0xBE, 'j'}, {0xBD, 'j'}, {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'}, {0xC2, 'w'}, {0xCB, 'w'},
    {0xD1, 'w'}, {0xD2, 'w'}, {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xB0, 'a'}, {0xB1, 'a'},
    {0xB2, 'a'}, {0xDB, '0'}, {0xDC, '0'}, {0xDD, '0'}, {0xDE, '0'}, {0xDF, '0'},
    {0xFE, '~'}, {0xF9, '~'}, {0xFA, '~'}, {0x07, '~'}, {0x18, '-'}, {0x1E, '-'},
    {0x19, '.'}, {0x1F, '.'}, {0x1A, '+'}, {0x10, '+'}, {0x1B, ','}, {0x11, ','},
    {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'},
};

chtype NarrowGlyph(uint8_t code) {
  if (code >= 32 && code < 127) return code;
  for (const AcsStandIn& entry : kAcsStandIns) {
    if (entry.code == code) return NCURSES_ACS(entry.acs);
  }
  return code == 0 ? ' ' : '?';
}

// The terminal's cursor-style capability (DECSCUSR) where terminfo has it.
void SendCursorStyle(int style) {
  char name[] = "Ss";
  const char* cap = tigetstr(name);
  if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return;
  putp(tiparm(cap, style));
  std::fflush(stdout);
}

}  // namespace

CursesDisplay::CursesDisplay(bool utf8, bool monochrome)
    : utf8_(utf8), monochrome_(monochrome) {
  SetupColours();
}

void CursesDisplay::SetupColours() {
  colour_ = has_colors() && !monochrome_;
  if (!colour_) return;
  start_color();
  brightColours_ = COLORS >= 16;
  // Eight backgrounds times sixteen foregrounds when the terminal has the
  // pairs; else eight foregrounds with bold for the bright half. Pair 0 is
  // the terminal's own and cannot be set, so black on black, which shows
  // nothing anyway, goes without a pair of its own.
  pairsPerBackground_ = (brightColours_ && COLOR_PAIRS > 128) ? 16 : 8;
  if (COLOR_PAIRS < 8 * pairsPerBackground_) {
    colour_ = false;
    return;
  }
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < pairsPerBackground_; ++fg) {
      int pair = bg * pairsPerBackground_ + fg;
      if (pair == 0) continue;
      short fore = static_cast<short>(kCursesColour[fg & 7] + (fg >= 8 ? 8 : 0));
      init_pair(static_cast<short>(pair), fore, kCursesColour[bg]);
    }
  }
}

void CursesDisplay::SetMonochrome(bool on) {
  if (on == monochrome_) return;
  monochrome_ = on;
  if (on) {
    colour_ = false;
  } else {
    SetupColours();
  }
  repaintAll_ = true;
}

void CursesDisplay::DrawCell(int row, int col, Cell cell) {
  uint8_t attr = colour_ ? cell.attr : MonochromeAttribute(cell.attr);
  attr_t look = (attr & 0x80) ? A_BLINK : A_NORMAL;
  short pair = 0;
  uint8_t ch = cell.ch;
  if (colour_) {
    int fg = attr & 0x0F;
    int bg = (attr >> 4) & 0x07;
    if (fg >= pairsPerBackground_) {
      look |= A_BOLD;
      fg &= 7;
    }
    if (fg == 0 && bg == 0) {
      ch = ' ';  // black on black: a blank on black (white on black's pair)
      fg = 7;
    }
    pair = static_cast<short>(bg * pairsPerBackground_ + fg);
  } else if ((attr & 0x7F) == 0x70) {
    look |= A_REVERSE;
  } else if ((attr & 0x7F) == 0x0F) {
    look |= A_BOLD;
  } else if ((attr & 0x7F) == 0x00) {
    ch = ' ';  // hidden text stays hidden
  }
  if (utf8_) {
    wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(ch)), L'\0'};
    cchar_t out;
    setcchar(&out, glyph, look, pair, nullptr);
    mvadd_wch(row - 1, col - 1, &out);
  } else {
    mvaddch(row - 1, col - 1, NarrowGlyph(ch) | look | COLOR_PAIR(pair));
  }
}

bool CursesDisplay::TooSmall() const { return LINES < kScreenRows || COLS < kScreenCols; }

void CursesDisplay::DrawTooSmall() {
  erase();
  std::string size = std::to_string(COLS) + " x " + std::to_string(LINES);
  mvaddnstr(0, 0, "The terminal is too small:", COLS);
  mvaddnstr(1, 0, ("80 x 25 needed, " + size + " now.").c_str(), COLS);
  mvaddnstr(2, 0, "Enlarge it to go on.", COLS);
  refresh();
}

void CursesDisplay::PlaceCursor(const CursorState& cursor) {
  int visibility = !cursor.visible || cursor.shape == CursorShape::kHidden ? 0
                   : cursor.shape == CursorShape::kBlock                   ? 2
                                                                           : 1;
  move(cursor.row - 1, cursor.col - 1);
  if (visibility != shownVisibility_) {
    curs_set(visibility);
    shownVisibility_ = visibility;
  }
  refresh();
  // Steady block for the big cursor, steady underline for the normal one.
  int shape = cursor.shape == CursorShape::kBlock ? 2 : 4;
  if (visibility != 0 && shape != shownShape_) {
    SendCursorStyle(shape);
    shownShape_ = shape;
  }
}

void CursesDisplay::Present(const CellGrid& cells, const CursorState& cursor) {
  if (TooSmall()) {
    last_ = cells;
    lastCursor_ = cursor;
    DrawTooSmall();
    repaintAll_ = true;
    return;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      std::size_t i = static_cast<std::size_t>((row - 1) * kScreenCols + (col - 1));
      if (repaintAll_ || !(cells[i] == last_[i])) DrawCell(row, col, cells[i]);
    }
  }
  last_ = cells;
  lastCursor_ = cursor;
  repaintAll_ = false;
  PlaceCursor(cursor);
}

void CursesDisplay::Bell() { beep(); }

void CursesDisplay::Resize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  Repaint();
}

void CursesDisplay::Repaint() {
  clearok(curscr, TRUE);
  erase();
  repaintAll_ = true;
  shownVisibility_ = -1;
  shownShape_ = -1;
  Present(last_, lastCursor_);
}

void CursesDisplay::ResetCursorShape() {
  SendCursorStyle(0);
  shownShape_ = -1;
}

}  // namespace plat
