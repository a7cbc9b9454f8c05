#include "resedit/sprite/sprite_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/process_end.h"
#include "platform/rom_fonts.h"
#include "platform/video.h"
#include "resedit/sprite/sprite_grid.h"
#include "resedit/ui/console.h"
#include "tests/unit/platform/temp_dir.h"
#include "tests/unit/platform/test_machine.h"

namespace resedit::sprite {
namespace {

const std::string kNewSprite(kSpriteBytes, char(255));

// A sprite whose cells all differ from their mirror images across the diagonal.
std::string Numbered() {
  std::string s;
  for (int i = 0; i < kSpriteBytes; ++i) s += char(i % 251);
  return s;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Painter {
  Painter() : c(pc.machine) {}
  std::string Run(std::string_view script, std::string_view sprite = kNewSprite) {
    pc.Script(script);
    return SpriteEditor(c, state, sprite);
  }
  // The run's exit status when it ends the program, -1 when the editor returns.
  int RunToEnd(std::string_view script) {
    try {
      Run(script);
    } catch (const platform::ProcessEnd& end) {
      return end.status;
    }
    return -1;
  }
  uint8_t Pixel(int x, int y) { return pc.machine.memory.At(platform::kVgaWindow)[320 * y + x]; }
  // Each glyph of `text` from (x, y) on, 9 pixels apart: its set bits in `colour`,
  // none of its clear bits.
  bool ShowsText(int x, int y, std::string_view text, int colour) {
    for (char ch : text) {
      for (int r = 0; r < 8; ++r) {
        for (int col = 0; col < 8; ++col) {
          bool set = platform::kFont8x8[uint8_t(ch) * 8 + r] & (0x80 >> col);
          if (set != (Pixel(x + col, y + r) == colour)) return false;
        }
      }
      x += 9;
    }
    return true;
  }
  bool AnyPixelIn(int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (Pixel(x, y) == colour) return true;
      }
    }
    return false;
  }
  bool InTextMode() { return platform::video::Mode(pc.machine) == platform::video::kModeText; }

  platform::testing::TestMachine pc;
  ui::Console c;
  SpriteEditorState state;
};

// A click on cell (0, 0): the scripted button is held long enough for a pass to see it.
constexpr std::string_view kPaintCorner = "{MOUSE 0 0}{LDOWN}{WAIT 0.1}{LUP}";

TEST(SpriteGrid, LoadsColumnByColumnAndPadsShortSprites) {
  std::string bytes = Numbered();
  SpriteGrid grid = LoadGrid(bytes);
  EXPECT_EQ(grid.cells[1][0], 20);
  EXPECT_EQ(grid.cells[0][1], 1);
  EXPECT_EQ(GridBytes(grid), bytes);
  EXPECT_EQ(GridBytes(LoadGrid("\xff\x07")), std::string("\xff\x07") + std::string(398, '\0'));
  // A sprite read from its resource carries the two bytes that follow it.
  EXPECT_EQ(GridBytes(LoadGrid(bytes + "xy")), bytes);
}

TEST(SpriteEditor, NewSpriteUnpaintedComesBackAsItWas) {
  Painter p;
  EXPECT_EQ(p.Run("{ESC}Y"), kNewSprite);
  EXPECT_TRUE(p.InTextMode());
  EXPECT_NE(p.pc.stream.find("Save changes to this sprite? (Y/n/c)"), std::string::npos);
}

TEST(SpriteEditor, TransposesAndTransposingTwiceRestores) {
  Painter p;
  std::string once = p.Run("F{ESC}Y", Numbered());
  for (int x = 0; x < kGridSide; ++x) {
    for (int y = 0; y < kGridSide; ++y) ASSERT_EQ(once[20 * x + y], Numbered()[20 * y + x]);
  }
  EXPECT_EQ(p.Run("fF{ESC}Y", Numbered()), Numbered());
}

TEST(SpriteEditor, SaveQuestionAnswers) {
  std::string painted = kNewSprite;
  painted[0] = 0;
  struct Case {
    std::string_view answer;
    std::string expected;
  } cases[] = {
      {"N", ""},
      {"n", ""},
      {"Y", painted},
      {"{ENTER}", painted},
      // Back to painting, with the sprite as it was given.
      {"C{ESC}Y", kNewSprite},
      {"{ESC}{ESC}Y", kNewSprite},
  };
  for (const Case& k : cases) {
    Painter p;
    std::string result = p.Run(std::string(kPaintCorner) + "{ESC}" + std::string(k.answer));
    EXPECT_EQ(result, k.expected) << k.answer;
    EXPECT_TRUE(p.InTextMode()) << k.answer;
  }
  Painter reopened;
  reopened.Run(std::string(kPaintCorner) + "{ESC}C{ESC}N");
  EXPECT_EQ(reopened.Pixel(2, 2), 255);  // the grid shown again as it was opened
}

TEST(SpriteEditor, PaintsTheCellUnderTheHeldLeftButton) {
  struct Case {
    std::string_view script;
    std::vector<int> painted;  // byte positions 20 x + y
  } cases[] = {
      {"{MOUSE 198 99}{LDOWN}{WAIT 0.1}{LUP}", {399}},  // pixel (99, 99): cell (19, 19)
      {"{MOUSE 200 50}{LDOWN}{WAIT 0.1}{LUP}", {}},     // pixel (100, 50): off the grid
      {"{MOUSE 198 99}{RDOWN}{WAIT 0.1}{RUP}", {}},
      // Dragging paints every cell passed.
      {"{MOUSE 0 0}{LDOWN}{WAIT 0.1}{MOUSE 10 0}{WAIT 0.1}{MOUSE 10 5}{WAIT 0.1}{LUP}",
       {0, 20, 21}},
  };
  for (const Case& k : cases) {
    Painter p;
    p.state.current_colour = 9;
    std::string expected = kNewSprite;
    for (int at : k.painted) expected[at] = 9;
    EXPECT_EQ(p.Run(std::string(k.script) + "{ESC}Y"), expected) << k.script;
  }
  Painter p;
  p.state.current_colour = 9;
  p.Run("{MOUSE 198 99}{LDOWN}{WAIT 0.1}{LUP}{ESC}N");
  EXPECT_EQ(p.Pixel(95, 95), 9);
  EXPECT_EQ(p.Pixel(99, 99), 9);
  EXPECT_EQ(p.Pixel(94, 99), 255);
  EXPECT_EQ(p.Pixel(219, 144), 9);  // the preview
}

TEST(SpriteEditor, LeftFromColourZeroSelects255) {
  Painter p;
  p.Run("{LEFT}{ESC}N");
  EXPECT_EQ(p.state.current_colour, 255);
  const int blocks[][2] = {{10, 253}, {30, 253}, {32, 254}, {51, 254}, {53, 255},
                           {73, 255}, {75, 0},   {97, 1},   {117, 1}};
  for (auto [x, colour] : blocks) {
    EXPECT_EQ(p.Pixel(x, 165), colour) << x;
    EXPECT_EQ(p.Pixel(x, 175), colour) << x;
  }
  EXPECT_EQ(p.Pixel(31, 170), 0);
  // The number: "255" after two blanks, the "0" before it wiped out; the arrows stay.
  EXPECT_TRUE(p.ShowsText(16, 180, "\x1b 255\x18    \x1a", 10));
  // The colour is kept for the next use.
  Painter next;
  next.state = p.state;
  next.Run("{RIGHT}{RIGHT}{ESC}N");
  EXPECT_EQ(next.state.current_colour, 1);
  EXPECT_TRUE(next.ShowsText(16, 180, "\x1b 1  \x18", 10));
}

TEST(SpriteEditor, DrawsItsLayout) {
  Painter p;
  p.state.current_colour = 5;
  p.Run("{ESC}N", Numbered());
  EXPECT_EQ(p.Pixel(100, 0), 7);  // the frame's top and left, past the grid
  EXPECT_EQ(p.Pixel(0, 100), 7);
  EXPECT_EQ(p.Pixel(101, 50), 8);
  EXPECT_EQ(p.Pixel(50, 101), 8);
  EXPECT_EQ(p.Pixel(101, 101), 8);
  EXPECT_EQ(p.Pixel(102, 50), 0);
  EXPECT_EQ(p.Pixel(140, 30), 7);  // the title frame
  EXPECT_EQ(p.Pixel(319, 60), 8);
  EXPECT_EQ(p.Pixel(5 * 3 + 4, 5 * 7), Numbered()[20 * 3 + 7]);  // cell (3, 7)
  EXPECT_EQ(p.Pixel(203, 132), Numbered()[20 * 3 + 7]);
  EXPECT_TRUE(p.ShowsText(192, 10, "Quill", 1));
  EXPECT_TRUE(p.ShowsText(240, 10, "MARK", 4));
  EXPECT_TRUE(p.ShowsText(176, 20, "Sprite Editor", 8));
  EXPECT_TRUE(p.ShowsText(61, 155, "\x19", 10));
  EXPECT_EQ(p.Pixel(20, 170), 3);
  EXPECT_EQ(p.Pixel(63, 170), 5);
  EXPECT_EQ(p.Pixel(110, 170), 7);
  EXPECT_TRUE(p.ShowsText(34, 180, "5", 10));
  EXPECT_FALSE(platform::mouse::Shown(p.pc.machine));  // not left over the text screens
}

TEST(SpriteEditor, SWritesDatDat) {
  platform::testing::TempDir dir;
  Painter p;
  p.Run("S{ESC}N");
  std::string line;
  for (int i = 0; i < kSpriteBytes; ++i) line += " 255 ,";
  EXPECT_EQ(ReadFile("dat.dat"), line + "\r\n");
}

TEST(SpriteEditor, DatDatThatCannotBeWrittenEndsTheRun) {
  platform::testing::TempDir dir;
  std::filesystem::create_directory("dat.dat");
  Painter p;
  EXPECT_EQ(p.RunToEnd("S{ESC}N"), platform::kExitError);
  EXPECT_TRUE(p.InTextMode());
  EXPECT_NE(p.pc.stream.find("Cannot write dat.dat: "), std::string::npos) << p.pc.stream;
}

TEST(SpriteEditor, GLoadsAPicturesPalette) {
  platform::testing::TempDir dir;
  std::filesystem::copy_file(QM_FIXTURES "/few_colours.gif", "Few_Colours.GIF");
  std::string palette = ReadFile(QM_FIXTURES "/few_colours.pal");
  Painter p;
  std::string painted = kNewSprite;
  painted[0] = 0;
  EXPECT_EQ(p.Run(std::string(kPaintCorner) + "Gfew_colours{ENTER}{ESC}Y"), painted);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    ASSERT_EQ(p.pc.machine.video.palette[i], uint8_t(palette[i]) / 4) << i;
  }
  EXPECT_NE(p.pc.stream.find("file:\n"), std::string::npos);
  EXPECT_EQ(p.Pixel(2, 2), 0);  // the sprite drawn again over the picture
  EXPECT_EQ(p.Pixel(7, 7), 255);
  EXPECT_EQ(p.Pixel(140, 3), 7);  // the title frame, under the prompt's field
}

TEST(SpriteEditor, GWithoutAPictureOnlyBeeps) {
  platform::testing::TempDir dir;
  platform::testing::TestMachine fresh;
  platform::video::SetGraphicsMode(fresh.machine);
  std::string painted = kNewSprite;
  painted[0] = 0;
  for (std::string_view answer : {"nosuchpicture{ENTER}", "{ENTER}", "{ESC}"}) {
    Painter p;
    EXPECT_EQ(p.Run(std::string(kPaintCorner) + "G" + std::string(answer) + "{ESC}Y"), painted);
    EXPECT_EQ(p.pc.machine.speaker.played.size(), 1u) << answer;
    EXPECT_EQ(p.pc.machine.video.palette, fresh.machine.video.palette) << answer;
    // The screen drawn again: the prompt's field had wiped the title frame.
    EXPECT_EQ(p.Pixel(140, 3), 7) << answer;
    EXPECT_FALSE(p.AnyPixelIn(102, 0, 139, 7, 7)) << answer;
  }
}

TEST(SpriteEditor, GWithAPictureTheKitRefusesEndsTheRun) {
  platform::testing::TempDir dir;
  std::filesystem::copy_file(QM_FIXTURES "/bad_screen_descriptor.gif", "bad.gif");
  Painter p;
  EXPECT_EQ(p.RunToEnd("Gbad.gif{ENTER}{ESC}N"), platform::kExitError);
  EXPECT_TRUE(p.InTextMode());
  EXPECT_NE(p.pc.stream.find("Bad screen descriptor.\n"), std::string::npos) << p.pc.stream;
}

}  // namespace
}  // namespace resedit::sprite
