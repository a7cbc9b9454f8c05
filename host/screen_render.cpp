// The picture a VGA monitor shows for the screen memory: text mode as 80 x 25 cells
// of the 8 x 16 font, mode 13h through the colour registers, both at 640 x 400.
#include <algorithm>

#include "host/host.h"

namespace host {

const Rgb kTextColours[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

namespace {

void Put(std::vector<uint8_t>& rgb, int x, int y, Rgb c) {
  std::size_t at = (std::size_t(y) * kRenderWidth + std::size_t(x)) * 3;
  rgb[at] = c.r;
  rgb[at + 1] = c.g;
  rgb[at + 2] = c.b;
}

uint8_t Expand6(uint8_t v) {
  return uint8_t(((v & 63) << 2) | ((v & 63) >> 4));
}

void RenderText(const ScreenView& view, bool blink_on, std::vector<uint8_t>& rgb) {
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      const uint8_t* cell = view.text + (row * 80 + column) * 2;
      uint8_t ch = cell[0], attr = cell[1];
      Rgb fg = kTextColours[attr & 0x0F];
      Rgb bg = kTextColours[(attr >> 4) & 0x07];
      bool hidden = (attr & 0x80) && !blink_on;  // blinking characters go and come
      bool cursor =
          view.cursor_visible && blink_on && row == view.cursor_row && column == view.cursor_column;
      for (int line = 0; line < 16; ++line) {
        uint8_t bits = view.font8x16 && !hidden ? view.font8x16[ch * 16 + line] : 0;
        // The cursor's scan lines are in 8-line units, as the BIOS stores them; the VGA
        // shows 06-07 as lines 13 and 14 of the 16-line cell.
        if (cursor && line >= view.cursor_start * 2 + 1 && line <= view.cursor_end * 2) bits = 0xFF;
        for (int dot = 0; dot < 8; ++dot) {
          Put(rgb, column * 8 + dot, row * 16 + line, (bits & (0x80 >> dot)) ? fg : bg);
        }
      }
    }
  }
}

void RenderGraphics(const ScreenView& view, std::vector<uint8_t>& rgb) {
  std::array<Rgb, 256> palette = PaletteOf(view);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      Rgb c = palette[view.vga[y * 320 + x]];
      Put(rgb, 2 * x, 2 * y, c);
      Put(rgb, 2 * x + 1, 2 * y, c);
      Put(rgb, 2 * x, 2 * y + 1, c);
      Put(rgb, 2 * x + 1, 2 * y + 1, c);
    }
  }
}

}  // namespace

std::array<Rgb, 256> PaletteOf(const ScreenView& view) {
  std::array<Rgb, 256> rgb{};
  for (int i = 0; i < 256; ++i) {
    const uint8_t* p = view.palette + 3 * i;
    rgb[std::size_t(i)] = {Expand6(p[0]), Expand6(p[1]), Expand6(p[2])};
  }
  return rgb;
}

void RenderScreen(const ScreenView& view, bool blink_on, std::vector<uint8_t>& rgb) {
  rgb.assign(std::size_t(kRenderWidth) * kRenderHeight * 3, 0);
  if (view.video_mode == 0x13) {
    if (view.vga && view.palette) RenderGraphics(view, rgb);
  } else if (view.text) {
    RenderText(view, blink_on, rgb);
  }
}

}  // namespace host
