// The terminal host's pieces that need no terminal: where the picture goes and in
// which colours, what a frame writes, keys and mouse points, the last screen's text.
#include "host/terminal/terminal_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace host::terminal {
namespace {

// Counts overlapping matches too, as the search resumes one byte after a hit; the strings counted
// below cannot overlap themselves, so this makes no difference to them.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A black 320 x 200 mode 13h screen to draw on. The view holds pointers into this object, so the
// Picture must outlive it and `vga` must not be resized meanwhile.
struct Picture {
  std::vector<uint8_t> vga = std::vector<uint8_t>(64000, 0);
  std::array<uint8_t, 768> palette{};
  ScreenView View() const {
    ScreenView view;
    view.video_mode = 0x13;
    view.vga = vga.data();
    view.palette = palette.data();
    return view;
  }
};

// The expected sizes take a cell as twice as tall as wide: 25 rows are 50 half cells, 50 * 4 / 3
// rounds to 67 columns, and (80 - 67) / 2 puts the left edge at 6.
TEST(TerminalPicture, AreaKeepsFourByThreeOrFills) {
  struct Case {
    int columns, rows;
    Scaling scaling;
    int x, y, w, h;
  } cases[] = {
      {100, 30, Scaling::Aspect, 10, 0, 80, 30},  // rows decide
      {80, 25, Scaling::Aspect, 6, 0, 67, 25},
      {80, 60, Scaling::Aspect, 0, 15, 80, 30},  // columns decide
      {100, 30, Scaling::Stretch, 0, 0, 100, 30},
  };
  for (const Case& c : cases) {
    Area area = PictureArea(c.columns, c.rows, c.scaling);
    EXPECT_EQ(area.x, c.x) << c.columns << "x" << c.rows;
    EXPECT_EQ(area.y, c.y) << c.columns << "x" << c.rows;
    EXPECT_EQ(area.columns, c.w) << c.columns << "x" << c.rows;
    EXPECT_EQ(area.rows, c.h) << c.columns << "x" << c.rows;
  }
}

// Indexed results come from the 256-colour cube and grey ramp: (95, 135, 175) is 16 + 36 * 1 + 6 *
// 2 + 3 = 67. The 8 and 16 colour results count in the terminal's order, where brown is 3 and not
// the PC's 6.
TEST(TerminalPicture, NearestColours) {
  struct Case {
    Rgb rgb;
    Colours colours;
    uint32_t expected;
  } cases[] = {
      {{255, 0, 0}, Colours::Indexed256, 196},     {{0, 0, 0}, Colours::Indexed256, 16},
      {{128, 128, 128}, Colours::Indexed256, 244}, {{95, 135, 175}, Colours::Indexed256, 67},
      {{170, 85, 0}, Colours::Sixteen, 3},         {{85, 85, 255}, Colours::Sixteen, 12},
      {{30, 30, 200}, Colours::Eight, 4},          {{0x12, 0x34, 0x56}, Colours::Direct, 0x123456},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TerminalColour(c.rgb, c.colours), c.expected)
        << int(c.rgb.r) << "," << int(c.rgb.g) << "," << int(c.rgb.b);
  }
}

// A frame writes every cell once, then only the cells that changed.
TEST(TerminalPicture, OnlyChangedCellsAreWritten) {
  Picture picture;
  // Palette channels run from 0 to 63, so 63 must come out as 255 in the terminal's colours.
  picture.palette[3 * 15] = picture.palette[3 * 15 + 1] = picture.palette[3 * 15 + 2] = 63;
  picture.vga[0] = 15;
  PictureCells shown;
  std::string out;
  AppendPictureUpdate(picture.View(), 80, 25, Scaling::Stretch, Colours::Direct, shown, out);
  // These bytes are the upper half block in UTF-8: its foreground paints the upper half of a cell
  // and its background the lower, which gives 50 picture rows on 25 text rows.
  EXPECT_EQ(Count(out, "\xE2\x96\x80"), 80 * 25);
  // A half covers 4 x 4 pixels here, and the single white one at (0, 0) colours the whole upper
  // half of the first cell.
  EXPECT_EQ(Count(out, "38;2;255;255;255;48;2;0;0;0m"), 1);
  EXPECT_EQ(out.substr(out.size() - 4), "\x1b[0m");

  out.clear();
  AppendPictureUpdate(picture.View(), 80, 25, Scaling::Stretch, Colours::Direct, shown, out);
  // `shown` carries the last frame over from the call before; with nothing changed not even the
  // colour reset is written.
  EXPECT_EQ(out, "");

  picture.vga[199 * 320 + 319] = 15;  // the lower half of the last cell
  AppendPictureUpdate(picture.View(), 80, 25, Scaling::Stretch, Colours::Direct, shown, out);
  // Pixel row 199 falls in half 199 / 4 = 49, the lower half of the last row, so white is the
  // background colour. Terminal positions count from 1, hence 25;80.
  EXPECT_EQ(out, "\x1b[25;80H\x1b[38;2;0;0;0;48;2;255;255;255m\xE2\x96\x80\x1b[0m");
}

// A picture in the PC's 16 colours, drawn a pixel at a time.
struct Drawing : Picture {
  explicit Drawing(uint8_t background) {
    for (int i = 0; i < 16; ++i) {
      // Scales 0..255 down to the palette's 0..63, so 170 becomes 170 * 63 / 255 = 42.
      palette[std::size_t(3 * i)] = uint8_t(kTextColours[i].r * 63 / 255);
      palette[std::size_t(3 * i + 1)] = uint8_t(kTextColours[i].g * 63 / 255);
      palette[std::size_t(3 * i + 2)] = uint8_t(kTextColours[i].b * 63 / 255);
    }
    std::fill(vga.begin(), vga.end(), background);
  }
  // Coordinates are not checked, so shapes must lie within 320 x 200. Painting over a pixel in
  // another colour would leave its old entry in `drawn`, and the comparison with the screen would
  // then fail.
  void Point(int x, int y, uint8_t colour) {
    vga[std::size_t(y * 320 + x)] = colour;
    drawn.push_back({x, y, colour});
  }
  // Takes one step per pixel of the longer axis. The ends must differ, because the number of steps
  // is the divisor.
  void Line(int x0, int y0, int x1, int y1, uint8_t colour) {
    int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
      Point(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, colour);
    }
  }
  // Midpoint circle: one eighth is computed and mirrored into the other seven. The sign of `d`
  // tells whether y steps inward; radius 4 gives (0, 4), (1, 4) and (2, 3) before x passes y.
  void Circle(int cx, int cy, int r, uint8_t colour) {
    for (int x = 0, y = r, d = 1 - r; x <= y; ++x) {
      for (auto [dx, dy] : {std::pair{x, y}, {y, x}}) {
        Point(cx + dx, cy + dy, colour);
        Point(cx - dx, cy + dy, colour);
        Point(cx + dx, cy - dy, colour);
        Point(cx - dx, cy - dy, colour);
      }
      // The decrement of y inside the expression is the step inward, and `d` needs the new y.
      d += d < 0 ? 2 * x + 3 : 2 * (x - --y) + 5;
    }
  }
  void Box(int x0, int y0, int x1, int y1, uint8_t colour) {
    Line(x0, y0, x1, y0, colour);
    Line(x1, y0, x1, y1, colour);
    Line(x1, y1, x0, y1, colour);
    Line(x0, y1, x0, y0, colour);
  }

  struct Pixel {
    int x, y;
    uint8_t colour;
  };
  std::vector<Pixel> drawn;
};

// The colours of the half cells that show pixel (x, y) (more than one where the
// terminal has more halves than the picture pixels).
std::vector<uint32_t> HalvesShowing(const PictureCells& shown, const Area& area, int x, int y) {
  // Part i shows the pixels from i * size / parts up to the next part's first, but at least one.
  // With 80 columns for 320 pixels, column 2 shows 8 to 11; with 400 columns, both 0 and 1 would
  // show pixel 0.
  auto covers = [](int i, int parts, int size, int pixel) {
    int first = std::min(i * size / parts, size - 1);
    int last = std::max(first + 1, (i + 1) * size / parts);
    return first <= pixel && pixel < last;
  };
  std::vector<uint32_t> colours;
  for (int half = 0; half < 2 * area.rows; ++half) {
    if (!covers(half, 2 * area.rows, 200, y)) continue;
    for (int column = 0; column < area.columns; ++column) {
      if (!covers(column, area.columns, 320, x)) continue;
      // Cells are stored for the whole terminal, so the area's offset is added. The upper half's
      // colour is in the high 32 bits, the lower half's in the low 32.
      uint64_t cell =
          shown.cells[std::size_t((area.y + half / 2) * shown.columns + area.x + column)];
      colours.push_back(uint32_t(half % 2 ? cell : cell >> 32));
    }
  }
  return colours;
}

// Every pixel of a one-pixel line, a circle's outline and a box's outline on a plain
// background is shown in its colour (the terminal's nearest), whatever the terminal's
// size and colours; among 8 colours light blue, nearest to blue, still stands out on blue.
TEST(TerminalPicture, ThinShapesKeepTheirColours) {
  Drawing on_black(0);
  on_black.Line(5, 5, 300, 5, 15);
  on_black.Line(8, 12, 8, 190, 12);
  on_black.Line(20, 20, 140, 110, 14);
  on_black.Circle(220, 60, 30, 10);
  on_black.Circle(290, 160, 4, 13);
  on_black.Box(30, 130, 180, 190, 11);
  // At 80 x 25 stretched this whole box falls into a single half cell, columns 200 to 203 and rows
  // 120 to 123.
  on_black.Box(200, 120, 203, 123, 9);
  Drawing on_blue(1);
  on_blue.Line(10, 100, 310, 100, 9);
  on_blue.Circle(160, 50, 25, 9);
  on_blue.Box(100, 150, 220, 180, 9);
  struct Size {
    int columns, rows;
    Scaling scaling;
  } sizes[] = {{80, 25, Scaling::Stretch}, {100, 30, Scaling::Aspect}, {250, 70, Scaling::Aspect}};
  for (const Drawing* drawing : {&on_black, &on_blue}) {
    // No shape reaches the top right pixel, so it still holds the background colour.
    Rgb background = kTextColours[drawing->vga[319]];
    for (Colours colours :
         {Colours::Eight, Colours::Sixteen, Colours::Indexed256, Colours::Direct}) {
      uint32_t plain = TerminalColour(background, colours);
      for (const Size& size : sizes) {
        // Starting with empty cells makes each combination a first frame, independent of the size
        // and colours before it.
        PictureCells shown;
        std::string out;
        AppendPictureUpdate(drawing->View(), size.columns, size.rows, size.scaling, colours, shown,
                            out);
        Area area = PictureArea(size.columns, size.rows, size.scaling);
        int wrong = 0;
        for (const Drawing::Pixel& pixel : drawing->drawn) {
          uint32_t nearest = TerminalColour(kTextColours[pixel.colour], colours);
          for (uint32_t colour : HalvesShowing(shown, area, pixel.x, pixel.y)) {
            // When shape and background have the same nearest colour, finding that colour would
            // mean the shape has vanished, so any other one is accepted.
            bool right = nearest == plain ? colour != plain : colour == nearest;
            // Reports at most three wrong halves per combination, to keep a broken run readable.
            if (!right && wrong++ < 3) {
              ADD_FAILURE() << "pixel " << pixel.x << "," << pixel.y << " of colour "
                            << int(pixel.colour) << " shows as " << colour << ", not "
                            << (nearest == plain ? "the background's " : "") << nearest
                            << " (colours " << int(colours) << ", " << size.columns << "x"
                            << size.rows << ")";
            }
          }
        }
        // Away from the shapes the background stays.
        EXPECT_EQ(HalvesShowing(shown, area, 319, 70), std::vector<uint32_t>{plain});
      }
    }
  }
}

// Without a plain background (a photograph, a fine pattern) a half shows the average.
TEST(TerminalPicture, PatternsShowTheirAverage) {
  // A half covers 4 x 4 pixels, so each stripe colour fills a quarter of it: red is 170 / 4,
  // rounded to 43, and green and blue are 2 * 170 / 4 = 85.
  struct Case {
    const char* name;
    uint8_t (*colour)(int x, int y);
    Rgb average;
  } cases[] = {
      {"black and white squares",
       [](int x, int y) { return uint8_t((x + y) % 2 ? 15 : 0); },
       {128, 128, 128}},
      {"stripes of four colours",
       [](int x, int) { return uint8_t(1 + x % 4); },
       {43, 85, 85}},  // blue, green, cyan and red
  };
  for (const Case& c : cases) {
    Drawing drawing(0);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) drawing.vga[std::size_t(y * 320 + x)] = c.colour(x, y);
    }
    PictureCells shown;
    std::string out;
    AppendPictureUpdate(drawing.View(), 80, 25, Scaling::Stretch, Colours::Direct, shown, out);
    uint32_t average = TerminalColour(c.average, Colours::Direct);
    // Cell 1000 is row 12, column 40, in the middle of the screen; both its halves must show the
    // average.
    EXPECT_EQ(shown.cells[1000], uint64_t(average) << 32 | average) << c.name;
  }
}

// Backspace and Enter each have two codes, as terminals differ in what they send. Control codes
// without a key of their own, such as 1 and 26, pass through as characters.
TEST(TerminalKeys, ControlBytes) {
  struct Case {
    char32_t ch;
    InputEvent::Kind kind;
    KeyName key;
  } cases[] = {
      {3, InputEvent::Kind::Key, KeyName::CtrlC},
      {8, InputEvent::Kind::Key, KeyName::Backspace},
      {127, InputEvent::Kind::Key, KeyName::Backspace},
      {9, InputEvent::Kind::Key, KeyName::Tab},
      {13, InputEvent::Kind::Key, KeyName::Enter},
      {10, InputEvent::Kind::Key, KeyName::Enter},
      {27, InputEvent::Kind::Key, KeyName::Esc},
      {1, InputEvent::Kind::Char, KeyName::None},
      {26, InputEvent::Kind::Char, KeyName::None},
      {U'é', InputEvent::Kind::Char, KeyName::None},
  };
  for (const Case& c : cases) {
    auto event = CharacterEvent(c.ch);
    ASSERT_TRUE(event) << unsigned(c.ch);
    EXPECT_EQ(event->kind, c.kind) << unsigned(c.ch);
    EXPECT_EQ(event->key, c.key) << unsigned(c.ch);
    if (c.kind == InputEvent::Kind::Char) {
      EXPECT_EQ(event->ch, c.ch);
    }
  }
  EXPECT_FALSE(CharacterEvent(0));
}

// Driver points are 8 units per text cell, held within 80 x 25. In graphics the picture's area is
// spread over 640 x 200: column 50 gives (50 - 10) * 640 / 80 = 320, and cells outside it count as
// its nearest edge.
TEST(TerminalMouse, CellsToDriverPoints) {
  Area picture{10, 0, 80, 30};
  struct Case {
    int column, row;
    bool graphics;
    int x, y;
  } cases[] = {
      {0, 0, false, 0, 0}, {79, 24, false, 632, 192}, {99, 29, false, 632, 192},
      {10, 0, true, 0, 0}, {50, 15, true, 320, 100},  {89, 29, true, 632, 193},
      {0, 0, true, 0, 0},  {99, 29, true, 632, 193},
  };
  for (const Case& c : cases) {
    DriverPoint at = DriverPointOf(c.column, c.row, c.graphics, picture);
    EXPECT_EQ(at.x, c.x) << c.column << "," << c.row << (c.graphics ? " graphics" : "");
    EXPECT_EQ(at.y, c.y) << c.column << "," << c.row << (c.graphics ? " graphics" : "");
  }
}

TEST(TerminalScreen, LastScreenTextKeepsFirstToLastNonBlankRow) {
  std::array<uint8_t, 4000> text{};
  std::array<char32_t, 256> glyphs{};
  for (int code = 0; code < 256; ++code) glyphs[std::size_t(code)] = char32_t(code);
  // Codes 0 and 1 get the glyphs a PC shows for them, instead of control characters.
  glyphs[0] = U' ';
  glyphs[1] = U'\u263A';
  for (int i = 0; i < 2000; ++i) text[std::size_t(2 * i)] = ' ';
  // Writes only the character bytes, which are the even ones; attributes stay 0.
  auto put = [&](int row, int column, const char* s) {
    for (; *s; ++s, ++column) text[std::size_t((row * 80 + column) * 2)] = uint8_t(*s);
  };
  put(2, 0, "Fatal");
  put(4, 3, "end");
  text[std::size_t((4 * 80 + 7) * 2)] = 1;
  text[std::size_t((6 * 80) * 2)] = 0;  // code 0 is a blank too
  ScreenView view;
  view.text = text.data();
  view.glyphs = glyphs.data();
  // The blank row 3 stays because it lies between text rows, while blank rows around them and
  // blanks at line ends go.
  EXPECT_EQ(LastScreenText(view), "Fatal\n\n   end \u263A\n");
}

// In mode 13h the last screen is the stream's last lines: a screen's worth at most.
TEST(TerminalScreen, StreamTailKeepsTheLastLines) {
  StreamTail tail;
  tail.Add("\n\ntitle  \n");
  EXPECT_EQ(tail.Text(), "title\n");
  for (int i = 1; i <= 30; ++i) tail.Add("line " + std::to_string(i) + "\n");
  tail.Add("Fatal Error: no");
  tail.Add("where");
  std::string text = tail.Text();
  EXPECT_EQ(text.substr(0, 8), "line 7\nl");
  const std::string end = "line 29\nline 30\nFatal Error: nowhere\n";
  // Stops here if the text is too short, since the subtraction below would wrap around.
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  EXPECT_EQ(Count(text, "\n"), 25);
}

}  // namespace
}  // namespace host::terminal
