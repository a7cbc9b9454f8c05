// The window's geometry and blinking, apart from SDL: where the screen goes in a
// window of any size, which picture pixel each window pixel shows, where the mouse
// is, and which part of the picture a change touched.
#include <gtest/gtest.h>

#include <array>

#include "host/window_picture.h"

namespace host::window {
namespace {

using Box = std::array<int, 4>;

Box BoxOf(const Area& a) {
  return {a.x, a.y, a.w, a.h};
}
Box BoxOf(const Patch& p) {
  return {p.x0, p.y0, p.x1, p.y1};
}

struct AreaCase {
  int width, height;
  Scaling scaling;
  Area want;
};

TEST(PictureArea, KeepsFourToThreeOrFillsTheWindow) {
  const AreaCase cases[] = {
      {960, 720, Scaling::Aspect, {0, 0, 960, 720}},
      {1100, 700, Scaling::Aspect, {83, 0, 933, 700}},      // bars left and right
      {800, 800, Scaling::Aspect, {0, 100, 800, 600}},      // bars above and below
      {1100, 700, Scaling::Integer, {230, 110, 640, 480}},  // 2 x (320 x 240) fits, 3 x does not
      {1920, 1080, Scaling::Integer, {320, 60, 1280, 960}},
      {300, 200, Scaling::Integer, {17, 0, 266, 200}},  // too small for one: as Aspect
      {1100, 700, Scaling::Stretch, {0, 0, 1100, 700}},
  };
  for (const AreaCase& c : cases) {
    Area got = PictureArea(c.width, c.height, c.scaling);
    EXPECT_EQ(BoxOf(got), BoxOf(c.want))
        << c.width << " x " << c.height << " scaling " << int(c.scaling);
  }
}

TEST(ScaleMap, ShowsEveryPicturePixelInOrder) {
  for (Area area : {Area{0, 0, 960, 720}, Area{0, 0, 933, 700}, Area{0, 0, 1280, 960}}) {
    ScaleMap map = MakeScaleMap(area);
    ASSERT_EQ(int(map.x.size()), area.w);
    ASSERT_EQ(int(map.y.size()), area.h);
    EXPECT_EQ(map.x.front(), 0);
    EXPECT_EQ(map.x.back(), kRenderWidth - 1);
    EXPECT_EQ(map.y.back(), kRenderHeight - 1);
    for (std::size_t i = 1; i < map.x.size(); ++i) {
      ASSERT_TRUE(map.x[i] == map.x[i - 1] || map.x[i] == map.x[i - 1] + 1) << i;
    }
    // A cell's window columns are exactly those that show its pixels.
    int from = 0, to = 0;
    SpanOf(map.x, 8, 16, &from, &to);
    EXPECT_EQ(map.x[std::size_t(from)], 8);
    EXPECT_EQ(map.x[std::size_t(to - 1)], 15);
    EXPECT_EQ(map.x[std::size_t(to)], 16);
    EXPECT_EQ(map.x[std::size_t(from - 1)], 7);
  }
}

TEST(DriverPointOf, MapsTheShownScreenAndClamps) {
  Area area{83, 0, 933, 700};
  struct {
    int x, y, want_x, want_y;
  } cases[] = {
      {83, 0, 0, 0},          {83 + 932, 699, 639, 199}, {0, 0, 0, 0},  // left of the screen
      {2000, 2000, 639, 199}, {83 + 467, 350, 320, 100},
  };
  for (const auto& c : cases) {
    DriverPoint got = DriverPointOf(area, c.x, c.y);
    EXPECT_EQ(got.x, c.want_x) << c.x << "," << c.y;
    EXPECT_EQ(got.y, c.want_y) << c.x << "," << c.y;
  }
}

TEST(BlinkPhaseAt, CursorTwiceAsFastAsCharacters) {
  using std::chrono::milliseconds;
  EXPECT_EQ(BlinkPhaseAt(milliseconds(0)), (BlinkPhase{true, true}));
  EXPECT_EQ(BlinkPhaseAt(kCursorBlinkHalf), (BlinkPhase{true, false}));
  EXPECT_EQ(BlinkPhaseAt(kCharacterBlinkHalf), (BlinkPhase{false, true}));
  EXPECT_EQ(BlinkPhaseAt(kCharacterBlinkHalf + kCursorBlinkHalf), (BlinkPhase{false, false}));
  EXPECT_EQ(BlinkPhaseAt(2 * kCharacterBlinkHalf), (BlinkPhase{true, true}));
}

TEST(ChangedPatch, BoundsTheChangedPixels) {
  std::vector<uint8_t> before(std::size_t(kRenderWidth) * kRenderHeight * 3, 0);
  std::vector<uint8_t> after = before;
  Patch none = ChangedPatch(before, after);
  EXPECT_TRUE(none.Empty());
  after[(std::size_t(20) * kRenderWidth + 100) * 3 + 2] = 1;  // the blue of (100, 20)
  after[(std::size_t(35) * kRenderWidth + 7) * 3] = 1;        // the red of (7, 35)
  Patch patch = ChangedPatch(before, after);
  EXPECT_EQ(BoxOf(patch), (Box{7, 20, 101, 36}));
  Patch whole = ChangedPatch({}, after);
  EXPECT_EQ(BoxOf(whole), (Box{0, 0, kRenderWidth, kRenderHeight}));
}

TEST(DrawCursor, DrawsTheShapesScanLinesInTheCellsColour) {
  std::array<uint8_t, 4000> text{};
  text[(3 * 80 + 5) * 2 + 1] = 0x1E;  // yellow on blue
  ScreenView view;
  view.text = text.data();
  view.cursor_visible = true;
  view.cursor_row = 3;
  view.cursor_column = 5;
  view.cursor_start = 6;
  view.cursor_end = 7;
  std::vector<uint8_t> rgb(std::size_t(kRenderWidth) * kRenderHeight * 3, 0);
  DrawCursor(view, rgb);
  auto lit = [&](int x, int y) { return rgb[(std::size_t(y) * kRenderWidth + x) * 3] != 0; };
  for (int line = 0; line < 16; ++line) {
    EXPECT_EQ(lit(5 * 8 + 3, 3 * 16 + line), line == 13 || line == 14) << "line " << line;
  }
  EXPECT_FALSE(lit(5 * 8 - 1, 3 * 16 + 13));
  EXPECT_FALSE(lit(6 * 8, 3 * 16 + 13));
  Patch cell = CursorCell(view);
  EXPECT_EQ(BoxOf(cell), (Box{40, 48, 48, 64}));
}

}  // namespace
}  // namespace host::window
