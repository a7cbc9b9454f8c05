// The terminal host's pieces that need no terminal: where the picture goes and in
// which colours, what a frame writes, keys and mouse points, the last screen's text.
#include "host/terminal_parts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace host::terminal {
namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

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

// Each cell averages its block: one bright pixel in a 4 x 4 block of black is a sixteenth.
TEST(TerminalPicture, CellsAverageTheirBlocksAndOnlyChangesAreWritten) {
  Picture picture;
  picture.palette[3 * 15] = picture.palette[3 * 15 + 1] = picture.palette[3 * 15 + 2] = 63;
  picture.vga[0] = 15;
  PictureCells shown;
  std::string out;
  AppendPictureUpdate(picture.View(), 80, 25, Scaling::Stretch, Colours::Direct, shown, out);
  EXPECT_EQ(Count(out, "\xE2\x96\x80"), 80 * 25);
  EXPECT_EQ(Count(out, "38;2;16;16;16;48;2;0;0;0m"), 1);
  EXPECT_EQ(out.substr(out.size() - 4), "\x1b[0m");

  out.clear();
  AppendPictureUpdate(picture.View(), 80, 25, Scaling::Stretch, Colours::Direct, shown, out);
  EXPECT_EQ(out, "");

  picture.vga[199 * 320 + 319] = 15;  // the lower half of the last cell
  AppendPictureUpdate(picture.View(), 80, 25, Scaling::Stretch, Colours::Direct, shown, out);
  EXPECT_EQ(out, "\x1b[25;80H\x1b[38;2;0;0;0;48;2;16;16;16m\xE2\x96\x80\x1b[0m");
}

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
  glyphs[0] = U' ';
  glyphs[1] = U'\u263A';
  for (int i = 0; i < 2000; ++i) text[std::size_t(2 * i)] = ' ';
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
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  EXPECT_EQ(Count(text, "\n"), 25);
}

}  // namespace
}  // namespace host::terminal
