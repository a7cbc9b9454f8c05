// Mode 13h in a terminal: every cell is a half block "▀", its foreground the upper
// pixel and its background the lower one, each the average colour of the block of the
// 320 x 200 picture that the half covers. Curses knows nothing of 24-bit colour on most
// terminals, so the picture is written as escape sequences of its own, and only the
// cells that changed since the last frame.
#include <algorithm>
#include <array>
#include <cstdio>

#include "host/terminal_parts.h"

namespace host::terminal {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr char kUpperHalf[] = "\xE2\x96\x80";  // U+2580
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

// The ANSI colour numbers of the PC's 16 text colours (the PC counts blue as 1, ANSI red).
constexpr int kAnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

int Distance(Rgb a, int r, int g, int b) {
  int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return 2 * dr * dr + 4 * dg * dg + 3 * db * db;  // the eye is keenest on green
}

int CubeIndex(int v) {
  if (v < 48) return 0;
  if (v < 115) return 1;
  return (v - 35) / 40;
}

uint32_t Nearest256(Rgb rgb) {
  int r = CubeIndex(rgb.r), g = CubeIndex(rgb.g), b = CubeIndex(rgb.b);
  int cube = Distance(rgb, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  int average = (rgb.r + rgb.g + rgb.b) / 3;
  int step = std::clamp((average - 3) / 10, 0, 23);
  int level = 8 + 10 * step;
  int grey = Distance(rgb, level, level, level);
  if (grey < cube) return uint32_t(232 + step);
  return uint32_t(16 + 36 * r + 6 * g + b);
}

uint32_t NearestAnsi(Rgb rgb, int count) {
  int best = 0, best_distance = 1 << 30;
  for (int pc = 0; pc < 16; ++pc) {
    int ansi = kAnsiOfPc[pc];
    if (ansi >= count) continue;
    Rgb c = kTextColours[pc];
    int d = Distance(rgb, c.r, c.g, c.b);
    if (d < best_distance) {
      best_distance = d;
      best = ansi;
    }
  }
  return uint32_t(best);
}

void AppendColour(std::string& out, bool foreground, uint32_t colour, Colours colours) {
  char text[24];
  switch (colours) {
    case Colours::Direct:
      std::snprintf(text, sizeof text, "%d;2;%u;%u;%u", foreground ? 38 : 48, colour >> 16,
                    (colour >> 8) & 0xFF, colour & 0xFF);
      break;
    case Colours::Indexed256:
      std::snprintf(text, sizeof text, "%d;5;%u", foreground ? 38 : 48, colour);
      break;
    case Colours::Sixteen:
    case Colours::Eight: {
      unsigned base = colour < 8 ? (foreground ? 30 : 40) : (foreground ? 90 : 100);
      std::snprintf(text, sizeof text, "%u", base + (colour & 7));
      break;
    }
  }
  out += text;
}

// The average colour of the picture's pixels [x0, x1) x [y0, y1).
Rgb BlockColour(const ScreenView& view, const std::array<Rgb, 256>& palette, int x0, int x1, int y0,
                int y1) {
  unsigned r = 0, g = 0, b = 0;
  for (int y = y0; y < y1; ++y) {
    const uint8_t* row = view.vga + y * kWidth;
    for (int x = x0; x < x1; ++x) {
      Rgb c = palette[row[x]];
      r += c.r;
      g += c.g;
      b += c.b;
    }
  }
  unsigned n = unsigned((x1 - x0) * (y1 - y0));
  return {uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n)};
}

// The pixels [first, last) that part `i` of `parts` covers along a side of `size`;
// never empty, so a picture larger than the screen repeats pixels.
void Span(int i, int parts, int size, int& first, int& last) {
  first = std::min(i * size / parts, size - 1);
  last = std::max(first + 1, (i + 1) * size / parts);
}

// The code of every cell of the terminal: black around the picture.
void SampleCells(const ScreenView& view, int columns, int rows, const Area& area, Colours colours,
                 std::vector<uint64_t>& cells) {
  uint64_t black = TerminalColour({0, 0, 0}, colours);
  cells.assign(std::size_t(columns) * std::size_t(rows), black << 32 | black);
  std::array<Rgb, 256> palette = PaletteOf(view);
  for (int cy = 0; cy < area.rows; ++cy) {
    int upper0, upper1, lower0, lower1;
    Span(2 * cy, 2 * area.rows, kHeight, upper0, upper1);
    Span(2 * cy + 1, 2 * area.rows, kHeight, lower0, lower1);
    for (int cx = 0; cx < area.columns; ++cx) {
      int x0, x1;
      Span(cx, area.columns, kWidth, x0, x1);
      uint64_t upper = TerminalColour(BlockColour(view, palette, x0, x1, upper0, upper1), colours);
      uint64_t lower = TerminalColour(BlockColour(view, palette, x0, x1, lower0, lower1), colours);
      cells[std::size_t(area.y + cy) * std::size_t(columns) + std::size_t(area.x + cx)] =
          upper << 32 | lower;
    }
  }
}

}  // namespace

Area PictureArea(int columns, int rows, Scaling scaling) {
  if (scaling == Scaling::Stretch) return {0, 0, columns, rows};
  Area area;
  if (8 * rows <= 3 * columns) {
    area.rows = rows;
    area.columns = std::max(1, (8 * rows + 1) / 3);
  } else {
    area.columns = columns;
    area.rows = std::max(1, (3 * columns + 4) / 8);
  }
  area.columns = std::min(area.columns, columns);
  area.rows = std::min(area.rows, rows);
  area.x = (columns - area.columns) / 2;
  area.y = (rows - area.rows) / 2;
  return area;
}

uint32_t TerminalColour(Rgb rgb, Colours colours) {
  switch (colours) {
    case Colours::Direct:
      return uint32_t(rgb.r) << 16 | uint32_t(rgb.g) << 8 | rgb.b;
    case Colours::Indexed256:
      return Nearest256(rgb);
    case Colours::Sixteen:
      return NearestAnsi(rgb, 16);
    case Colours::Eight:
      return NearestAnsi(rgb, 8);
  }
  return 0;
}

void AppendPictureUpdate(const ScreenView& view, int columns, int rows, Scaling scaling,
                         Colours colours, PictureCells& shown, std::string& out) {
  std::vector<uint64_t> cells;
  SampleCells(view, columns, rows, PictureArea(columns, rows, scaling), colours, cells);
  bool all = shown.columns != columns || shown.rows != rows || shown.cells.size() != cells.size();
  int at_row = -1, at_column = -1;
  uint64_t current = ~uint64_t(0);  // the attributes last set: none yet
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      std::size_t i = std::size_t(row) * std::size_t(columns) + std::size_t(column);
      if (!all && shown.cells[i] == cells[i]) continue;
      if (row != at_row || column != at_column) {
        char move[32];
        std::snprintf(move, sizeof move, "\x1b[%d;%dH", row + 1, column + 1);
        out += move;
      }
      if (cells[i] != current) {
        out += "\x1b[";
        AppendColour(out, true, uint32_t(cells[i] >> 32), colours);
        out += ';';
        AppendColour(out, false, uint32_t(cells[i]), colours);
        out += 'm';
        current = cells[i];
      }
      out += kUpperHalf;
      at_row = row;
      // After the last column the terminal waits to wrap: the next cell is placed anew.
      at_column = column + 1 < columns ? column + 1 : -1;
    }
  }
  if (current != ~uint64_t(0)) out += "\x1b[0m";
  shown.columns = columns;
  shown.rows = rows;
  shown.cells = std::move(cells);
}

}  // namespace host::terminal
