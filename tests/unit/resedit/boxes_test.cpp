/*
 * Draws boxes and buttons on a text console and reads the characters and attributes back, with
 * rows and columns counted from 1. A button's state selects its frame, and DrawButton takes that
 * state by reference because drawing can change it: state 2 plays the press and leaves 1 behind.
 */
#include <gtest/gtest.h>

#include "resedit/ui/controls.h"
#include "tests/unit/resedit/toolkit_fixture.h"

namespace resedit::ui {
namespace {

using Boxes = testing::ToolkitTest;

constexpr uint8_t kWhite = 0x7F, kBlack = 0x70;  // on grey

TEST_F(Boxes, ADoubleBoxFramesAndClearsItsInsideInTheCurrentColours) {
  Pattern();
  // Foreground 15 on background 1 gives the attribute 1 * 16 + 15 = 0x1F expected below.
  SetColours(c, 15, 1);
  DrawDoubleBox(c, 3, 5, 6, 10);
  EXPECT_EQ(Text(3, 5, 6), "\xC9\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(Text(4, 5, 6), "\xBA    \xBA");
  EXPECT_EQ(Text(5, 5, 6), "\xBA    \xBA");
  EXPECT_EQ(Text(6, 5, 6), "\xC8\xCD\xCD\xCD\xCD\xBC");
  for (int row = 3; row <= 6; ++row)
    for (int col = 5; col <= 10; ++col) EXPECT_EQ(Attr(row, col), 0x1F) << row << "," << col;
  EXPECT_NE(CharAt(c, 3, 11), 0xCD);  // nothing past the right corner
  EXPECT_NE(CharAt(c, 7, 5), 0xC8);
}

// The frame of each state, cell by cell: the corners and one horizontal of the top
// and bottom rows, and both sides of the middle row.
TEST_F(Boxes, AButtonsFrameShowsItsState) {
  struct Cell {
    uint8_t ch, attr;
  };
  struct Case {
    int state;
    Cell top_left, top, top_right, left, right, bottom_left, bottom, bottom_right;
  };
  // State 1 has double black lines on the right and bottom; state 3 turns this round, with double
  // black lines on the top and left. States -1 and 0 share one single-line frame and differ only
  // in the label's colour.
  const Case cases[] = {
      {1,
       {218, kWhite},
       {196, kWhite},
       {183, kBlack},
       {179, kWhite},
       {186, kBlack},
       {212, kWhite},
       {205, kBlack},
       {188, kBlack}},
      {3,
       {201, kBlack},
       {205, kBlack},
       {184, kWhite},
       {186, kBlack},
       {179, kWhite},
       {211, kBlack},
       {196, kWhite},
       {217, kWhite}},
      {-1,
       {218, kWhite},
       {196, kWhite},
       {191, kBlack},
       {179, kWhite},
       {179, kBlack},
       {192, kWhite},
       {196, kBlack},
       {217, kBlack}},
      {0,
       {218, kWhite},
       {196, kWhite},
       {191, kBlack},
       {179, kWhite},
       {179, kBlack},
       {192, kWhite},
       {196, kBlack},
       {217, kBlack}},
  };
  for (const Case& k : cases) {
    // DrawButton gets a copy since it may write to its state; the last check of the loop shows
    // that these four states come back unchanged.
    int state = k.state;
    DrawButton(c, "  Yes   ", state, 12, 24, 3);
    // The eight-character label fills columns 25 to 32, so the frame around it stands in columns
    // 24 and 33.
    const std::pair<Cell, std::pair<int, int>> cells[] = {
        {k.top_left, {12, 24}},    {k.top, {12, 25}},    {k.top, {12, 32}},
        {k.top_right, {12, 33}},   {k.left, {13, 24}},   {k.right, {13, 33}},
        {k.bottom_left, {14, 24}}, {k.bottom, {14, 28}}, {k.bottom_right, {14, 33}},
    };
    for (const auto& [cell, at] : cells) {
      EXPECT_EQ(CharAt(c, at.first, at.second), cell.ch)
          << "state " << k.state << " " << at.first << "," << at.second;
      EXPECT_EQ(Attr(at.first, at.second), cell.attr)
          << "state " << k.state << " " << at.first << "," << at.second;
    }
    EXPECT_EQ(Text(13, 25, 8), "  Yes   ");
    // Without an @ in the label there is no hot letter, so the colour argument 3 shows nowhere.
    // Only state 0 greys the text.
    EXPECT_EQ(Attr(13, 27), k.state == 0 ? 0x78 : 0x70);
    EXPECT_EQ(state, k.state);
  }
}

TEST_F(Boxes, AButtonsHotLetterTakesItsColourAndTheAtSignTakesNoColumn) {
  int state = 0;
  // The last argument is the hot letter's colour: 4 on grey gives 0x74, even on a disabled button.
  // The @ is dropped, so four letters put the right side in column 15.
  DrawButton(c, "@Open", state, 5, 10, 4);
  EXPECT_EQ(Text(6, 10, 6), "\xB3Open\xB3");
  EXPECT_EQ(Attr(6, 11), 0x74);
  EXPECT_EQ(Attr(6, 12), 0x78);  // disabled
  EXPECT_EQ(CharAt(c, 5, 15), 191);
}

TEST_F(Boxes, AButtonBeingPressedComesBackAsTheDefaultButton) {
  int state = 2;
  double start = Seconds();
  DrawButton(c, " OK ", state, 1, 1, 3);
  EXPECT_EQ(state, 1);
  // The call itself lasts 0.2 seconds, and the tight tolerance needs a clock free of real-time
  // jitter.
  EXPECT_NEAR(Seconds() - start, 0.2, 1e-6);
  EXPECT_EQ(CharAt(c, 1, 1), 218);
  EXPECT_EQ(CharAt(c, 1, 6), 183);
}

}  // namespace
}  // namespace resedit::ui
