// Positions of texts are the kit's (row, column): x = 8 x column, y = 5 x row. Texts
// are drawn with background 0, so only their set pixels change; that is why the
// colour number is wiped by drawing the neighbouring numbers in colour 0.
#include "resedit/sprite/sprite_screen.h"

#include <array>
#include <string>

#include "common/graphics_kit.h"
#include "common/number_text.h"
#include "platform/process_end.h"
#include "resedit/ui/console.h"
#include "resedit/ui/mouse_calls.h"

namespace resedit::sprite {
namespace {

constexpr int kCellPixels = 5;
constexpr int kGridPixels = kGridSide * kCellPixels;
// The cells fill pixels 0 to 99, so the right and bottom lines at 101 leave one pixel free.
constexpr int kFrameEdge = kGridPixels + 1;
constexpr int kPreviewLeft = 200, kPreviewTop = 125;
constexpr int kStripTop = 165, kStripBottom = 175;
constexpr int kTextAdvance = 9, kTextWrapStep = 9;
// Row 36 is y 180, just under the strip, which ends at 175.
constexpr int kNumberRow = 36, kNumberColumn = 2;
constexpr int kLight = 7, kDark = 8, kBlue = 1, kRed = 4, kLegendGreen = 10;

struct Span {
  int left, right;
};
// Both edges belong to a block; the middle one, 53 to 73, shows the current colour.
constexpr std::array<Span, 5> kStripBlocks = {{{10, 30}, {32, 51}, {53, 73}, {75, 95}, {97, 117}}};

void FillBlock(platform::Machine& m, int left, int top, int right, int bottom, int colour) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) common::PutPixel(m, x, y, colour);
  }
}

void TextAt(ui::Console& c, int kit_row, int kit_column, std::string_view text, int colour) {
  c.kit.kit_row = kit_row;
  c.kit.kit_column = kit_column;
  common::DrawTextAtCursor(c.machine, c.kit, text, colour, kTextAdvance, kTextWrapStep, 0);
}

void DrawFrames(platform::Machine& m) {
  common::DrawLine(m, 0, 0, kFrameEdge, 0, kLight);
  common::DrawLine(m, 0, 0, 0, kFrameEdge, kLight);
  common::DrawLine(m, 0, kFrameEdge, kFrameEdge, kFrameEdge, kDark);
  common::DrawLine(m, kFrameEdge, 0, kFrameEdge, kFrameEdge, kDark);
  common::DrawLine(m, 140, 0, 140, 60, kLight);
  common::DrawLine(m, 140, 60, 320, 60, kDark);
}

void DrawTitle(ui::Console& c) {
  TextAt(c, 2, 24, "Quill", kBlue);
  TextAt(c, 2, 30, "MARK", kRed);
  TextAt(c, 4, 22, "Sprite Editor", kDark);
  TextAt(c, 6, 21, "Quillmark team", kDark);
}

// The arrows point at the strip's blocks: down at the current colour from above,
// left and right at the ends, up at the current colour from below.
void DrawLegend(ui::Console& c) {
  // The arrow is the sixth character: 16 + 5 x 9 puts it at x 61, inside the middle block.
  TextAt(c, 31, 2, "     \x19     ", kLegendGreen);
  TextAt(c, 36, 2, "\x1b         \x1a", kLegendGreen);
  // This shares its row with the side arrows, which survive because blanks change no pixels.
  TextAt(c, 36, 2, "     \x18     ", kLegendGreen);
}

std::string ColourNumberText(uint8_t colour) {
  return " " + common::NumberText(float(colour));
}

// Wipes the numbers that a single step could have left, so at colour 10 both 9 and 11 go. A bigger
// jump needs a cleared screen first. The green number comes last, as the wipes would cut into
// digits they share with it.
void DrawColourNumber(ui::Console& c, uint8_t colour) {
  TextAt(c, kNumberRow, kNumberColumn, ColourNumberText(uint8_t(colour - 1)), 0);
  TextAt(c, kNumberRow, kNumberColumn, ColourNumberText(uint8_t(colour + 1)), 0);
  TextAt(c, kNumberRow, kNumberColumn, "  255", 0);
  TextAt(c, kNumberRow, kNumberColumn, ColourNumberText(colour), kLegendGreen);
}

}  // namespace

void DrawSpriteScreen(ui::Console& c, const SpriteGrid& grid, uint8_t colour) {
  ui::MouseShow(c);
  common::LoadRomFont(c.machine, c.kit);
  DrawFrames(c.machine);
  DrawTitle(c);
  DrawLegend(c);
  // Drawn after the frame, the cells cover its top and left lines from pixel 0 to 99.
  DrawGridAndPreview(c, grid);
  DrawColourStrip(c, colour);
}

void DrawGridAndPreview(ui::Console& c, const SpriteGrid& grid) {
  platform::Machine& m = c.machine;
  ui::MouseHide(c);
  for (int x = 0; x < kGridSide; ++x) {
    for (int y = 0; y < kGridSide; ++y) {
      int colour = grid.cells[x][y];
      // Cell (3, 2) fills x 15 to 19 and y 10 to 14, and sets the preview pixel (203, 127).
      FillBlock(m, kCellPixels * x, kCellPixels * y, kCellPixels * x + kCellPixels - 1,
                kCellPixels * y + kCellPixels - 1, colour);
      common::PutPixel(m, kPreviewLeft + x, kPreviewTop + y, colour);
    }
  }
  ui::MouseShow(c);
}

void DrawColourStrip(ui::Console& c, uint8_t colour) {
  for (int i = 0; i < int(kStripBlocks.size()); ++i) {
    const Span& block = kStripBlocks[std::size_t(i)];
    // The cast wraps round the palette: at colour 0 the blocks show 254, 255, 0, 1 and 2.
    FillBlock(c.machine, block.left, kStripTop, block.right, kStripBottom, uint8_t(colour + i - 2));
  }
  DrawColourNumber(c, colour);
}

std::optional<Cell> CellUnder(int column, int row) {
  // Negative values must go before the division, which rounds toward zero and would turn -1 into
  // cell 0. Pixel 99 is still cell 19; 100 is off the grid. Painting indexes the cells with this
  // result unchecked.
  if (column < 0 || column >= kGridPixels || row < 0 || row >= kGridPixels) return std::nullopt;
  return Cell{column / kCellPixels, row / kCellPixels};
}

void LeaveGraphics(ui::Console& c) {
  ui::MouseHide(c);
  common::SetTextMode(c.machine);
}

void EndWithMessage(ui::Console& c, std::string_view message) {
  // Text mode comes first so that the message lands on the text screen. The throw then ends the
  // run without handing back the painted grid.
  LeaveGraphics(c);
  ui::PrintLine(c, message);
  throw platform::ProcessEnd{platform::kExitError};
}

}  // namespace resedit::sprite
