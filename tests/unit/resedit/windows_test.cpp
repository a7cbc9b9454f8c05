/*
 * Draws windows, title bars, shadows and buttons on a test console, then reads characters and
 * attributes back cell by cell to compare with exact expected values. Rows and columns count from
 * 1, and an attribute holds the background in its high four bits and the foreground in its low
 * four. Tests that must tell drawn cells from untouched ones fill the screen with a pattern first.
 * GoogleTest builds a fresh fixture for each fixture test, so machine and screen changes don't
 * carry over, though cases looped within one test share a screen.
 */
#include "resedit/ui/windows.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/memory.h"
#include "tests/unit/resedit/toolkit_fixture.h"

namespace resedit::ui {
namespace {

using Windows = testing::ToolkitTest;

TEST(SplitAttributes, ForegroundAndBackground) {
  struct Case {
    int attribute, foreground, background;
  };
  // 0x4F splits into 4 * 16 + 15. 0xFF expects background 15, so the top bit counts as part of the
  // background and isn't dropped as a blink flag.
  const Case cases[] = {{0x70, 0, 7}, {0x1F, 15, 1}, {0x4F, 15, 4}, {14, 14, 0}, {0xFF, 15, 15}};
  for (const Case& k : cases) {
    SplitColours s = SplitAttribute(k.attribute);
    EXPECT_EQ(s.foreground, k.foreground) << k.attribute;
    EXPECT_EQ(s.background, k.background) << k.attribute;
  }
}

TEST_F(Windows, TheVideoSegmentFollowsTheCrtPort) {
  EXPECT_EQ(VideoSegment(c), 0xB800);
  // 0x3B4 is the monochrome CRT controller port, so the segment must be worked out from the BIOS
  // data area at each call, not remembered from the first.
  pc.machine.memory.Write16(platform::kBiosDataArea + platform::kBdaCrtPort, 0x3B4);
  EXPECT_EQ(VideoSegment(c), 0xB000);
}

TEST_F(Windows, ASavedAreaWithItsShadowAndItsWayBack) {
  Pattern();
  const std::string before = Screen();
  std::string saved = SaveScreen(c, 4, 9, 21, 71, true);
  // Three header bytes (top row, left column, bytes per row), then character and attribute pairs.
  // Rows 4 to 21 plus one for the shadow make 19; columns 9 to 71 plus two make 65, or 130 bytes.
  // The assertion stops the test before the indexing below can run past a shorter string.
  ASSERT_EQ(saved.size(), 3u + 19u * 130u);
  EXPECT_EQ(uint8_t(saved[0]), 4);
  EXPECT_EQ(uint8_t(saved[1]), 9);
  EXPECT_EQ(uint8_t(saved[2]), 130);
  EXPECT_EQ(uint8_t(saved[3]), CharAt(c, 4, 9));
  EXPECT_EQ(uint8_t(saved[4]), Attr(4, 9));
  // The last saved cell: 18 rows below row 4 is row 22, and byte 128 is 64 cells right of column
  // 9, column 73.
  EXPECT_EQ(uint8_t(saved[3 + 18 * 130 + 128]), CharAt(c, 22, 73));

  DrawWindow(c, "Open", 4, 9, 21, 71, 0x70, true, 1);
  EXPECT_NE(Screen(), before);
  RestoreScreen(c, saved);
  EXPECT_EQ(Screen(), before);
  // Screen() compares characters only, and a shadow changes just attributes, so the shadow's row
  // needs its own check.
  for (int col = 1; col <= kScreenColumns; ++col)
    EXPECT_EQ(Attr(22, col), uint8_t(0x10 + col % 16));
  // Restoring uses up the saved text, so one save serves one restore.
  EXPECT_TRUE(saved.empty());

  EXPECT_EQ(SaveScreen(c, 4, 9, 21, 71, false).size(), 3u + 18u * 126u);
}

TEST_F(Windows, FramesOfEachStyle) {
  struct Case {
    int style;
    const char *top, *middle, *bottom;
  };
  const Case cases[] = {
      {1, "\xDA\xC4\xC4\xC4\xBF", "\xB3   \xB3", "\xC0\xC4\xC4\xC4\xD9"},
      {2, "\xC9\xCD\xCD\xCD\xBB", "\xBA   \xBA", "\xC8\xCD\xCD\xCD\xBC"},
      {3, "\xD5\xCD\xCD\xCD\xB8", "\xB3   \xB3", "\xD4\xCD\xCD\xCD\xBE"},
      {4, "\xD6\xC4\xC4\xC4\xB7", "\xBA   \xBA", "\xD3\xC4\xC4\xC4\xBD"},
      {0, "     ", "     ", "     "},
      {7, "     ", "     ", "     "},
  };
  for (const Case& k : cases) {
    // Redrawn for each case, so that blanks from styles 0 and 7 can't be left over from the frame
    // before.
    Pattern();
    DrawWindow(c, "", 2, 3, 4, 7, 0x1E, false, k.style);
    EXPECT_EQ(Text(2, 3, 5), k.top) << k.style;
    EXPECT_EQ(Text(3, 3, 5), k.middle) << k.style;
    EXPECT_EQ(Text(4, 3, 5), k.bottom) << k.style;
    EXPECT_EQ(Attr(3, 5), 0x1E) << k.style;
    EXPECT_EQ(Attr(5, 4), 0x10 + 4) << k.style;  // no shadow asked for
  }
}

TEST_F(Windows, TheTitleIsCentredBetweenItsBrackets) {
  struct Case {
    int style, right;
    const char *title, *top;
  };
  const Case cases[] = {
      // 19 inside: " Hi " and its brackets leave 13, 6 before and 7 after
      {1, 30, "Hi", "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xB4 Hi \xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF"},
      {2, 19, "Open", "\xC9\xB5 Open \xC6\xBB"},     // exactly its length + 4 inside
      {3, 19, "Opening", "\xD5\xB5 Open \xC6\xB8"},  // cut to fit
  };
  for (const Case& k : cases) {
    DrawWindow(c, k.title, 2, 10, 5, k.right, 0x70, false, k.style);
    // The left edge is column 10, so right - 9 is the full width of the window, corners included.
    EXPECT_EQ(Text(2, 10, k.right - 9), k.top) << k.title;
  }
}

// The shadow keeps the characters under it and greys them on black.
TEST_F(Windows, AShadowAtColumnSeventyEightShadesTheLastTwoColumns) {
  Pattern();
  const std::string before = Screen();
  DrawWindow(c, "", 5, 60, 10, 78, 0x1F, true, 2);
  for (int row = 6; row <= 11; ++row)
    for (int col : {79, 80}) {
      EXPECT_EQ(Attr(row, col), 0x07) << row << "," << col;
      EXPECT_EQ(char(CharAt(c, row, col)), before[std::size_t((row - 1) * 80 + col - 1)]);
    }
  // The bottom shadow starts two columns in from the left edge, 60 + 2, and ends two past the
  // right. Pattern attributes run from 0x10 to 0x1F, so 0x07 can only come from the shadow.
  for (int col = 62; col <= 80; ++col) EXPECT_EQ(Attr(11, col), 0x07) << col;
  EXPECT_NE(Attr(11, 61), 0x07);
  EXPECT_NE(Attr(5, 79), 0x07);
  EXPECT_NE(Attr(12, 70), 0x07);
  EXPECT_EQ(Row(1), before.substr(0, 80));  // nothing scrolled
}

TEST_F(Windows, AShadowedButtonUpPressedAndClicked) {
  const uint8_t button = 0x4F, behind = 0x70;  // bright white on red, on grey
  // The @ marks the hot letter and takes no cell, leaving six characters in columns 13 to 18.
  // Colour 14 replaces only the foreground of 0x4F, giving 0x4E.
  ShadowButton(c, " @Open ", 0, 19, 13, 14, button, behind);
  EXPECT_EQ(Text(19, 13, 7), " Open \xDC");
  EXPECT_EQ(Attr(19, 13), 0x4F);
  EXPECT_EQ(Attr(19, 14), 0x4E);  // the hot letter
  EXPECT_EQ(Attr(19, 19), 0x70);  // black on the window's background
  EXPECT_EQ(Text(20, 14, 6), "\xDF\xDF\xDF\xDF\xDF\xDF");
  EXPECT_EQ(Attr(20, 14), 0x70);

  ShadowButton(c, " @Open ", 2, 19, 13, 14, button, behind);
  // Pressed, the face moves one column right over its shadow, and column 13 takes the background
  // behind. Column 14 now holds the leading space, hence the plain button colour.
  EXPECT_EQ(Text(19, 13, 7), "  Open ");
  EXPECT_EQ(Attr(19, 13), 0x70);
  EXPECT_EQ(Attr(19, 14), 0x4F);
  EXPECT_EQ(Text(20, 14, 6), "      ");

  double start = Seconds();
  ShadowButton(c, " @Open ", 1, 19, 13, 14, button, behind);
  // A click takes 0.2 seconds on the machine's run clock and leaves the button drawn up again.
  EXPECT_NEAR(Seconds() - start, 0.2, 1e-6);
  EXPECT_EQ(Text(19, 13, 7), " Open \xDC");
  EXPECT_EQ(Text(20, 14, 6), "\xDF\xDF\xDF\xDF\xDF\xDF");
}

}  // namespace
}  // namespace resedit::ui
