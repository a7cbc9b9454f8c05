// Mode 13h in a terminal: every cell is a half block "▀", its foreground the upper
// pixel and its background the lower one, each showing the block of the 320 x 200
// picture that the half covers: a drawing on a plain background in its own colour,
// anything else as the block's average (HalfColours). Curses knows nothing of 24-bit
// colour on most terminals, so the picture is written as escape sequences of its own,
// and only the cells that changed since the last frame.
#include <algorithm>
#include <array>
#include <cstdio>

#include "host/terminal/terminal_parts.h"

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

// The nearest of the first `count` ANSI colours, other than `unwanted` (none: -1).
uint32_t NearestAnsi(Rgb rgb, int count, int unwanted = -1) {
  int best = 0, best_distance = 1 << 30;
  for (int pc = 0; pc < 16; ++pc) {
    int ansi = kAnsiOfPc[pc];
    if (ansi >= count || ansi == unwanted) continue;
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

// The picture's pixels as colours: a colour is the first palette index that holds it,
// since a program may give two indices the same colour.
struct Frame {
  explicit Frame(const ScreenView& view) : vga(view.vga), palette(PaletteOf(view)) {
    for (int i = 0; i < 256; ++i) {
      int j = 0;
      while (palette[j].r != palette[i].r || palette[j].g != palette[i].g ||
             palette[j].b != palette[i].b) {
        ++j;
      }
      first[i] = uint8_t(j);
    }
  }
  uint8_t At(int x, int y) const { return first[vga[y * kWidth + x]]; }

  const uint8_t* vga;
  std::array<Rgb, 256> palette;
  std::array<uint8_t, 256> first{};
};

// The pixels [x0, x1) x [y0, y1) of the picture.
struct Block {
  int x0, x1, y0, y1;
};

// How often each colour occurs in a block, leaving out one colour (or none: -1). Kept
// from half to half, since clearing all 256 counts each time would cost more than
// counting.
class Counts {
 public:
  void Count(const Frame& frame, const Block& block, int left_out = -1) {
    for (int i = 0; i < colours_; ++i) of_[seen_[i]] = 0;
    colours_ = 0;
    total_ = 0;
    for (int y = block.y0; y < block.y1; ++y) {
      for (int x = block.x0; x < block.x1; ++x) {
        uint8_t colour = frame.At(x, y);
        if (colour == left_out) continue;
        if (of_[colour]++ == 0) seen_[colours_++] = colour;
        ++total_;
      }
    }
  }

  // The commonest colour (of equal ones, the farthest from `from`); there is one.
  uint8_t Commonest(const Frame& frame, Rgb from) const {
    uint8_t best = seen_[0];
    for (int i = 1; i < colours_; ++i) {
      uint8_t colour = seen_[i];
      if (of_[colour] > of_[best] ||
          (of_[colour] == of_[best] && Distance(frame.palette[colour], from.r, from.g, from.b) >
                                           Distance(frame.palette[best], from.r, from.g, from.b))) {
        best = colour;
      }
    }
    return best;
  }

  int Of(uint8_t colour) const { return of_[colour]; }
  int Total() const { return total_; }

 private:
  std::array<int, 256> of_{};
  std::array<uint8_t, 256> seen_{};
  int colours_ = 0, total_ = 0;
};

// The average colour of the block's pixels, leaving out one colour (or none: -1); the
// block holds at least one pixel of another colour.
Rgb Average(const Frame& frame, const Block& block, int left_out = -1) {
  unsigned r = 0, g = 0, b = 0, n = 0;
  for (int y = block.y0; y < block.y1; ++y) {
    for (int x = block.x0; x < block.x1; ++x) {
      uint8_t colour = frame.At(x, y);
      if (colour == left_out) continue;
      Rgb c = frame.palette[colour];
      r += c.r;
      g += c.g;
      b += c.b;
      ++n;
    }
  }
  return {uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n)};
}

// The colour of a half cell, in the terminal's colours, from the pixels of the block it
// covers and of the blocks next to it. Where the pixels around are mostly of one colour,
// a background, whatever is drawn on it wins however thin it is, so that one-pixel lines
// keep their colour: the drawing's commonest colour when it is at least half of it, else
// its average. Elsewhere (a photograph, a fine pattern) the half shows the average of its
// pixels.
class HalfColours {
 public:
  HalfColours(const ScreenView& view, Colours colours) : frame_(view), colours_(colours) {}

  uint32_t Of(const Block& half, const Block& around) {
    near_.Count(frame_, around);
    uint8_t background = near_.Commonest(frame_, {0, 0, 0});  // more than half has no equal
    if (2 * near_.Of(background) <= near_.Total()) {
      return TerminalColour(Average(frame_, half), colours_);
    }
    Rgb plain = frame_.palette[background];
    drawn_.Count(frame_, half, background);
    if (drawn_.Total() == 0) return TerminalColour(plain, colours_);
    uint8_t commonest = drawn_.Commonest(frame_, plain);
    Rgb drawing = 2 * drawn_.Of(commonest) >= drawn_.Total() ? frame_.palette[commonest]
                                                             : Average(frame_, half, background);
    return Visible(drawing, plain);
  }

 private:
  // Among 8 or 16 colours a drawing may be nearest to its background's colour (light blue
  // on blue, say); when the two differ as much as the PC's neighbouring colours do, the
  // drawing takes the nearest other colour. 256 colours lie too close together for that.
  uint32_t Visible(Rgb drawing, Rgb plain) const {
    uint32_t shown = TerminalColour(drawing, colours_);
    bool few = colours_ == Colours::Eight || colours_ == Colours::Sixteen;
    if (!few || shown != TerminalColour(plain, colours_) ||
        Distance(drawing, plain.r, plain.g, plain.b) < kApart) {
      return shown;
    }
    return NearestAnsi(drawing, colours_ == Colours::Eight ? 8 : 16, int(shown));
  }

  // How far black is from dark grey, or blue from light blue.
  static constexpr int kApart = 9 * 85 * 85;

  Frame frame_;
  Colours colours_;
  Counts near_, drawn_;
};

// The pixels [first, last) that part `i` of `parts` covers along a side of `size`;
// never empty, so a picture larger than the screen repeats pixels.
void Span(int i, int parts, int size, int& first, int& last) {
  first = std::min(i * size / parts, size - 1);
  last = std::max(first + 1, (i + 1) * size / parts);
}

// The pixels from part `i - 1` to part `i + 1`, those that are there.
void SpanAround(int i, int parts, int size, int& first, int& last) {
  int unused = 0;
  Span(std::max(i - 1, 0), parts, size, first, unused);
  Span(std::min(i + 1, parts - 1), parts, size, unused, last);
}

// The code of every cell of the terminal: black around the picture.
void SampleCells(const ScreenView& view, int columns, int rows, const Area& area, Colours colours,
                 std::vector<uint64_t>& cells) {
  uint64_t black = TerminalColour({0, 0, 0}, colours);
  cells.assign(std::size_t(columns) * std::size_t(rows), black << 32 | black);
  HalfColours half_colours(view, colours);
  for (int cy = 0; cy < area.rows; ++cy) {
    for (int cx = 0; cx < area.columns; ++cx) {
      uint64_t code = 0;  // the upper half's colour, then the lower one's
      for (int half = 2 * cy; half <= 2 * cy + 1; ++half) {
        Block block{}, around{};
        Span(cx, area.columns, kWidth, block.x0, block.x1);
        SpanAround(cx, area.columns, kWidth, around.x0, around.x1);
        Span(half, 2 * area.rows, kHeight, block.y0, block.y1);
        SpanAround(half, 2 * area.rows, kHeight, around.y0, around.y1);
        code = code << 32 | half_colours.Of(block, around);
      }
      cells[std::size_t(area.y + cy) * std::size_t(columns) + std::size_t(area.x + cx)] = code;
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
