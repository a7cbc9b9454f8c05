// The text screen through curses, and what the terminal says of itself. The PC's 16
// colours are the terminal's own 16 (so a user's colour scheme applies), or its 8 with
// bold for the bright ones.
#define NCURSES_WIDECHAR 1  // the wide-character calls
#include <curses.h>

#include <cstdlib>
#include <cstring>

#include "host/terminal/terminal_parts.h"

namespace host::terminal {
namespace {

// The ANSI colour of each of the PC's colours 0-7 (the PC's 1 is blue, ANSI's red).
constexpr short kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The curses pair of an ANSI foreground and background. Pair 0 is fixed by curses, so
// it is made white on black (the commonest cell) and the numbering is turned to match.
short PairOf(int foreground, int background) {
  return short((foreground * 8 + background) ^ (COLOR_WHITE * 8 + COLOR_BLACK));
}

attr_t AttributesOf(uint8_t attribute, const TextColours& colours) {
  attr_t attributes = A_NORMAL;
  if ((attribute & 0x08) && !colours.bright) attributes |= A_BOLD;
  if (attribute & 0x80) attributes |= A_BLINK;
  // Without colours a coloured background is at least set apart.
  if (!colours.pairs && (attribute & 0x70)) attributes |= A_REVERSE;
  return attributes;
}

short PairOfAttribute(uint8_t attribute, const TextColours& colours) {
  if (!colours.pairs) return 0;
  int foreground = kAnsiOfPc[attribute & 7];
  if (colours.bright && (attribute & 0x08)) foreground += 8;
  return PairOf(foreground, kAnsiOfPc[(attribute >> 4) & 7]);
}

}  // namespace

std::string TerminfoString(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

TextColours StartColours() {
  TextColours colours;
  if (!has_colors() || start_color() != OK || COLOR_PAIRS < 64) return colours;
  colours.pairs = true;
  colours.bright = COLORS >= 16 && COLOR_PAIRS >= 128;
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  int foregrounds = colours.bright ? 16 : 8;
  for (int foreground = 0; foreground < foregrounds; ++foreground) {
    for (int background = 0; background < 8; ++background) {
      short pair = PairOf(foreground, background);
      if (pair != 0) init_pair(pair, short(foreground), short(background));
    }
  }
  return colours;
}

Colours PictureColours() {
  const char* colour_term = std::getenv("COLORTERM");
  if (colour_term &&
      (std::strcmp(colour_term, "truecolor") == 0 || std::strcmp(colour_term, "24bit") == 0)) {
    return Colours::Direct;
  }
  if (!has_colors() || COLORS < 16) return Colours::Eight;
  return COLORS >= 256 ? Colours::Indexed256 : Colours::Sixteen;
}

void PutTextScreen(const ScreenView& view, const TextColours& colours) {
  werase(stdscr);
  // The driver's text pointer is the cell with its colours swapped.
  int pointer_row = view.mouse_shown ? view.mouse_y / 8 : -1;
  int pointer_column = view.mouse_shown ? view.mouse_x / 8 : -1;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const uint8_t* cell = view.text + (row * 80 + column) * 2;
      uint8_t attribute = cell[1];
      if (row == pointer_row && column == pointer_column) attribute ^= 0x77;
      char32_t glyph = view.glyphs[cell[0]];
      wchar_t text[2] = {wchar_t(glyph == 0 ? U' ' : glyph), 0};
      cchar_t shown;
      setcchar(&shown, text, AttributesOf(attribute, colours), PairOfAttribute(attribute, colours),
               nullptr);
      mvwadd_wch(stdscr, row, column, &shown);
    }
  }
}

}  // namespace host::terminal
