// Windows and their shadows, the screen kept under them, and the shadowed button.
// Saved areas are copied straight from and to text video memory, as the adapter
// keeps it.
#include "resedit/ui/windows.h"

#include <algorithm>
#include <array>

#include "platform/machine.h"
#include "platform/memory.h"
#include "resedit/ui/console.h"
#include "resedit/ui/hot_label.h"

namespace resedit::ui {
namespace {

constexpr int kBlack = 0;
constexpr uint8_t kShadowAttribute = 0x07;  // grey on black
// One text row in video memory: 80 cells of a character byte and an attribute byte.
constexpr int kRowBytes = 160;
constexpr double kClickSeconds = 0.2;

struct FrameStyle {
  uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
  uint8_t title_left, title_right;
};

constexpr std::array<FrameStyle, 5> kStyles{{
    {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '},
    {218, 191, 192, 217, 196, 179, 180, 195},
    {201, 187, 200, 188, 205, 186, 181, 198},
    {213, 184, 212, 190, 205, 179, 181, 198},
    {214, 183, 211, 189, 196, 186, 180, 195},
}};

// Any number outside 1 to 4 gets entry 0, a frame of blanks, so a style cannot index past the
// table.
const FrameStyle& StyleOf(int style) {
  return style >= 1 && style <= 4 ? kStyles[std::size_t(style)] : kStyles[0];
}

// A negative count gives an empty text; turned into a size_t as it is, it would ask for a huge
// string.
std::string Repeat(int count, uint8_t ch) {
  return std::string(std::size_t(std::max(count, 0)), char(ch));
}

uint8_t* VideoAt(Console& c, int row, int column) {
  // Rows and columns count from 1: row 2, column 3 lies 160 + 4 = 164 bytes from the base.
  uint32_t base = platform::Linear(VideoSegment(c), 0);
  return c.machine.memory.At(base + uint32_t((row - 1) * kRowBytes + (column - 1) * 2));
}

// The title between its brackets, centred in the top row. A title too long for
// the frame is cut so that the corners and brackets still fit.
std::string TopRow(const FrameStyle& s, std::string_view title, int inside) {
  if (title.empty() || inside < 4)
    return char(s.top_left) + Repeat(inside, s.horizontal) + char(s.top_right);
  std::string shown = " " + std::string(title.substr(0, std::size_t(inside - 4))) + " ";
  // The two brackets take the other 2 columns. With inside 20 and the title "Error", shown is 7
  // long and free is 11: 5 line characters go on the left and 6 on the right.
  int free = inside - int(shown.size()) - 2;
  return char(s.top_left) + Repeat(free / 2, s.horizontal) + char(s.title_left) + shown +
         char(s.title_right) + Repeat(free - free / 2, s.horizontal) + char(s.top_right);
}

// Greys the cell on black, keeping its character; cells off the screen are skipped.
void Shade(Console& c, int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return;
  PutCellAt(c, row, column, CharAt(c, row, column), kShadowAttribute);
}

// The shadow is two columns wide on the right and one row high below, set off one row down and two
// columns in. The strips overlap at the corner, which does no harm, as shading a cell twice gives
// the same cell.
void DrawShadow(Console& c, int top, int left, int bottom, int right) {
  for (int row = top + 1; row <= bottom + 1; ++row) {
    Shade(c, row, right + 1);
    Shade(c, row, right + 2);
  }
  for (int column = left + 2; column <= right + 1; ++column) Shade(c, bottom + 1, column);
  // The current colours are left grey on black, so after a window with a shadow the caller sets
  // its own before printing inside it.
  SetColours(c, kShadowAttribute & 15, kShadowAttribute >> 4);
}

// A label 6 wide at column 13 fills columns 13 to 18; the shadow takes column 19 beside it and
// columns 14 to 19 in the row below.
void DrawShadowButtonUp(Console& c, std::string_view label, int row, int col, int hot_colour,
                        SplitColours button, SplitColours behind) {
  Locate(c, row, col);
  DrawLabel(c, label, button.foreground, button.background, hot_colour);
  SetColours(c, kBlack, behind.background);
  Draw(c, std::string(1, char(220)));
  DrawAt(c, row + 1, col + 1, Repeat(LabelWidth(label), 223));
}

// The label moves one column right, onto the side shadow, and blanks replace the column it leaves
// and the shadow below. Both states thus cover the same cells, and either can be drawn over the
// other.
void DrawShadowButtonDown(Console& c, std::string_view label, int row, int col, int hot_colour,
                          SplitColours button, SplitColours behind) {
  SetColours(c, behind.foreground, behind.background);
  DrawAt(c, row, col, " ");
  DrawAt(c, row + 1, col + 1, Repeat(LabelWidth(label), ' '));
  Locate(c, row, col + 1);
  DrawLabel(c, label, button.foreground, button.background, hot_colour);
}

}  // namespace

SplitColours SplitAttribute(int attribute) {
  int foreground = attribute & 15;
  // Attribute 30 (1Eh) splits into foreground 14 and background 1. Bit 7 stays in the background,
  // which can therefore reach 15 for a one-byte attribute.
  return {foreground, ((attribute - foreground) / 16) & 255};
}

uint16_t VideoSegment(const Console& c) {
  // The low byte of the CRT controller's port tells the adapters apart: 3B4h is the monochrome
  // one, with its text at B000h, and colour text is at B800h.
  constexpr uint8_t kMonochromeCrtPort = 0xB4;
  uint8_t port = c.machine.memory.Read8(platform::kBiosDataArea + platform::kBdaCrtPort);
  return port == kMonochromeCrtPort ? 0xB000 : 0xB800;
}

// The area is kept inside what the header can describe: from row and column 1, at
// most two columns and one row past the screen (a shadow at its edge).
std::string SaveScreen(Console& c, int top, int left, int bottom, int right, bool with_shadow) {
  if (with_shadow) {
    right += 2;
    bottom += 1;
  }
  top = std::max(top, 1);
  left = std::max(left, 1);
  right = std::min(right, kScreenColumns + 2);
  bottom = std::min(bottom, kScreenRows + 1);
  // Both end columns are included: columns 9 to 73 take 64 * 2 + 2 = 130 bytes a row. The limits
  // above keep this within the single byte the header has for it.
  int row_bytes = std::max((right - left) * 2 + 2, 2);
  // RestoreScreen depends on this layout: top, left and bytes per row, one byte each, then the
  // rows from the top down.
  std::string saved{char(top), char(left), char(row_bytes)};
  for (int row = top; row <= bottom; ++row)
    saved.append(reinterpret_cast<const char*>(VideoAt(c, row, left)), std::size_t(row_bytes));
  return saved;
}

void RestoreScreen(Console& c, std::string& saved) {
  // A text without a full header and some cells is passed over. The row length is only compared
  // with 0, because 130 is negative where char is signed; the uint8_t casts below bring it back.
  if (saved.size() > 3 && saved[0] > 0 && saved[1] > 0 && saved[2] != 0) {
    int top = uint8_t(saved[0]), left = uint8_t(saved[1]);
    std::size_t row_bytes = uint8_t(saved[2]);
    std::size_t rows = (saved.size() - 3) / row_bytes;
    for (std::size_t i = 0; i < rows; ++i)
      std::copy_n(saved.data() + 3 + i * row_bytes, row_bytes,
                  reinterpret_cast<char*>(VideoAt(c, top + int(i), left)));
    // The cells were copied straight into memory, past the console's drawing calls, so the change
    // is flagged here.
    c.machine.video.dirty = true;
  }
  // A saved area serves one restore; a second call finds it empty and draws nothing.
  saved.clear();
}

void DrawWindow(Console& c, std::string_view title, int top, int left, int bottom, int right,
                int attribute, bool with_shadow, int style) {
  const FrameStyle& s = StyleOf(style);
  SplitColours colours = SplitAttribute(attribute);
  SetColours(c, colours.foreground, colours.background);
  int inside = right - left - 1;
  DrawAt(c, top, left, TopRow(s, title, inside));
  // The middle rows carry blanks between the sides, so the window wipes what was under it; a
  // caller that wants that back saves the area first.
  std::string middle = char(s.vertical) + Repeat(inside, ' ') + char(s.vertical);
  for (int row = top + 1; row < bottom; ++row) DrawAt(c, row, left, middle);
  DrawAt(c, bottom, left,
         char(s.bottom_left) + Repeat(inside, s.horizontal) + char(s.bottom_right));
  if (with_shadow) DrawShadow(c, top, left, bottom, right);
}

void ShadowButton(Console& c, std::string_view label, int state, int row, int col, int hot_colour,
                  int button_attribute, int background_attribute) {
  SplitColours button = SplitAttribute(button_attribute);
  SplitColours behind = SplitAttribute(background_attribute);
  // State 1 shows a whole click, down and up again, and returns after the pause; 2 leaves the
  // button down; any other value draws it up.
  if (state != 1 && state != 2)
    return DrawShadowButtonUp(c, label, row, col, hot_colour, button, behind);
  DrawShadowButtonDown(c, label, row, col, hot_colour, button, behind);
  if (state == 2) return;
  Pause(c, kClickSeconds);
  DrawShadowButtonUp(c, label, row, col, hot_colour, button, behind);
}

}  // namespace resedit::ui
