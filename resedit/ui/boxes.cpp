/*
 * Draws double-line boxes and three-row buttons out of frame characters on the console. A button's
 * state selects a table of runs, each holding a character, its colour and whether it stretches to
 * the label's width; the rows are then written left to right through the console's cursor, with
 * the label between the two sides. DrawButton works on the caller's state, because a press is
 * shown, waited out and turned into the default state within one call.
 */
#include <algorithm>
#include <string>

#include "resedit/ui/console.h"
#include "resedit/ui/controls.h"
#include "resedit/ui/hot_label.h"

namespace resedit::ui {
namespace {

constexpr int kBlack = 0, kGrey = 7, kDarkGrey = 8, kBrightWhite = 15;
constexpr double kPressSeconds = 0.2;

// A negative count gives an empty string; converted to an unsigned size as it is, it would ask for
// a huge one.
std::string Repeat(int count, uint8_t ch) {
  return std::string(std::size_t(std::max(count, 0)), char(ch));
}

// One run of frame characters in bright white (true) or black, on grey.
struct Run {
  bool white;
  uint8_t ch;
  bool repeated;  // w times, else once
};

struct ButtonFrame {
  Run top[3], middle_left, middle_right, bottom[3];
};

constexpr ButtonFrame kDefaultFrame{{{true, 218, false}, {true, 196, true}, {false, 183, false}},
                                    {true, 179, false},
                                    {false, 186, false},
                                    {{true, 212, false}, {false, 205, true}, {false, 188, false}}};
constexpr ButtonFrame kPressedFrame{{{false, 201, false}, {false, 205, true}, {true, 184, false}},
                                    {false, 186, false},
                                    {true, 179, false},
                                    {{false, 211, false}, {true, 196, true}, {true, 217, false}}};
constexpr ButtonFrame kNormalFrame{{{true, 218, false}, {true, 196, true}, {false, 191, false}},
                                   {true, 179, false},
                                   {false, 179, false},
                                   {{true, 192, false}, {false, 196, true}, {false, 217, false}}};

// States 2 and 3 share the pressed frame, and 0 gets the normal one: a disabled button differs by
// its grey label alone.
const ButtonFrame& FrameOf(int state) {
  if (state == 1) return kDefaultFrame;
  if (state == 2 || state == 3) return kPressedFrame;
  return kNormalFrame;
}

void DrawRun(Console& c, const Run& run, int width) {
  SetColours(c, run.white ? kBrightWhite : kBlack, kGrey);
  Draw(c, Repeat(run.repeated ? width : 1, run.ch));
}

void DrawFrameRow(Console& c, const Run (&runs)[3], int row, int col, int width) {
  Locate(c, row, col);
  for (const Run& run : runs) DrawRun(c, run, width);
}

void DrawButtonAs(Console& c, std::string_view label, int state, int row, int col, int hot_colour) {
  const ButtonFrame& frame = FrameOf(state);
  // The width counts what the label shows, so "  Yes   " gives 8 and a frame row takes 1 + 8 + 1 =
  // 10 columns.
  int width = LabelWidth(label);
  DrawFrameRow(c, frame.top, row, col, width);
  Locate(c, row + 1, col);
  DrawRun(c, frame.middle_left, width);
  DrawLabel(c, label, state == 0 ? kDarkGrey : kBlack, kGrey, hot_colour);
  DrawRun(c, frame.middle_right, width);
  DrawFrameRow(c, frame.bottom, row + 2, col, width);
}

}  // namespace

void DrawDoubleBox(Console& c, int top, int left, int bottom, int right) {
  // The columns strictly between the sides: 20 and 61 leave 40.
  int inside = right - left - 1;
  DrawAt(c, top, left, char(201) + Repeat(inside, 205) + char(187));
  std::string middle = char(186) + Repeat(inside, ' ') + char(186);
  for (int row = top + 1; row < bottom; ++row) DrawAt(c, row, left, middle);
  DrawAt(c, bottom, left, char(200) + Repeat(inside, 205) + char(188));
}

void DrawButton(Console& c, std::string_view label, int& state, int row, int col, int hot_colour) {
  DrawButtonAs(c, label, state, row, col, hot_colour);
  if (state != 2) return;
  Pause(c, kPressSeconds);
  state = 1;
  DrawButtonAs(c, label, state, row, col, hot_colour);
}

}  // namespace resedit::ui
