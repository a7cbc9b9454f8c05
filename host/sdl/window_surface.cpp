/*
 * Turns the 640 x 400 RGB picture into window pixels in two steps: a patch is first packed into
 * the surface's pixel format in `mapped`, then stretched through the x and y maps into the
 * picture's area. AttachSurface must succeed before anything can be drawn, and again after a
 * resize, since SDL then invalidates the old surface. DrawPatch sends just the changed rectangle
 * to the window, while DrawWhole sends everything.
 */
#include "host/sdl/window_surface.h"

#include <cstring>

namespace host::window {
namespace {

// The picture's pixels in the surface's format; 8-bit channels are packed directly,
// since SDL_MapRGB for each of 256,000 pixels would cost more than the scaling.
void MapPatch(const SDL_PixelFormat* format, const std::vector<uint8_t>& rgb, Patch patch,
              std::vector<uint32_t>& mapped) {
  // A loss of 0 means the channel keeps all 8 bits, so a shift alone puts it in place: with shifts
  // 16, 8 and 0, the colour (170, 85, 0) becomes 0xAA5500, and Amask then makes it opaque.
  bool packed =
      format->BytesPerPixel == 4 && format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0;
  for (int y = patch.y0; y < patch.y1; ++y) {
    for (int x = patch.x0; x < patch.x1; ++x) {
      std::size_t at = std::size_t(y) * kRenderWidth + std::size_t(x);
      uint8_t r = rgb[at * 3], g = rgb[at * 3 + 1], b = rgb[at * 3 + 2];
      mapped[at] = packed ? (uint32_t(r) << format->Rshift | uint32_t(g) << format->Gshift |
                             uint32_t(b) << format->Bshift | format->Amask)
                          : SDL_MapRGB(format, r, g, b);
    }
  }
}

// One window row of the picture's row `source`, columns [from, to) of the area.
template <int kBytes>
void ScaleRow(const Surface& s, const uint32_t* source, int from, int to, uint8_t* out) {
  for (int dx = from; dx < to; ++dx, out += kBytes) {
    uint32_t value = source[s.map.x[dx]];
    if constexpr (kBytes == 4) {
      std::memcpy(out, &value, 4);
    } else if constexpr (kBytes == 2) {
      auto v16 = uint16_t(value);
      std::memcpy(out, &v16, 2);
    } else {
      for (int i = 0; i < kBytes; ++i) out[i] = uint8_t(value >> (8 * i));
    }
  }
}

void ScaleRows(const Surface& s, int cols_from, int cols_to, int rows_from, int rows_to) {
  SDL_Surface* px = s.pixels;
  int bytes = px->format->BytesPerPixel;
  auto* base = static_cast<uint8_t*>(px->pixels);
  std::size_t span = std::size_t(cols_to - cols_from) * std::size_t(bytes);
  for (int dy = rows_from; dy < rows_to; ++dy) {
    uint8_t* out = base + std::size_t(s.area.y + dy) * std::size_t(px->pitch) +
                   std::size_t(s.area.x + cols_from) * std::size_t(bytes);
    // Window rows that show the same picture row are copies of the one above.
    if (dy > rows_from && s.map.y[dy] == s.map.y[dy - 1]) {
      std::memcpy(out, out - px->pitch, span);
      continue;
    }
    const uint32_t* source = s.mapped.data() + std::size_t(s.map.y[dy]) * kRenderWidth;
    switch (bytes) {
      case 4:
        ScaleRow<4>(s, source, cols_from, cols_to, out);
        break;
      case 3:
        ScaleRow<3>(s, source, cols_from, cols_to, out);
        break;
      case 2:
        ScaleRow<2>(s, source, cols_from, cols_to, out);
        break;
      default:
        ScaleRow<1>(s, source, cols_from, cols_to, out);
        break;
    }
  }
}

}  // namespace

bool AttachSurface(SDL_Window* window, Scaling scaling, Surface& surface) {
  surface.pixels = SDL_GetWindowSurface(window);
  // On failure pixels stays null, which makes later draws do nothing.
  if (!surface.pixels) return false;
  surface.area = PictureArea(surface.pixels->w, surface.pixels->h, scaling);
  surface.map = MakeScaleMap(surface.area);
  surface.mapped.assign(std::size_t(kRenderWidth) * kRenderHeight, 0);
  // Drawing touches only the area, so this fill is what blackens the borders around it.
  SDL_FillRect(surface.pixels, nullptr, SDL_MapRGB(surface.pixels->format, 0, 0, 0));
  return true;
}

namespace {

// Scales `patch` onto the surface; false when nothing of it is there to show.
bool Scale(const std::vector<uint8_t>& rgb, Patch patch, Surface& s, SDL_Rect& rect) {
  // A picture not yet rendered is shorter than 640 * 400 * 3 = 768,000 bytes and is refused here,
  // before MapPatch would read past its end.
  if (!s.pixels || patch.Empty() || rgb.size() < std::size_t(kRenderWidth) * kRenderHeight * 3) {
    return false;
  }
  MapPatch(s.pixels->format, rgb, patch, s.mapped);
  int cols_from = 0, cols_to = 0, rows_from = 0, rows_to = 0;
  SpanOf(s.map.x, patch.x0, patch.x1, &cols_from, &cols_to);
  SpanOf(s.map.y, patch.y0, patch.y1, &rows_from, &rows_to);
  if (cols_from >= cols_to || rows_from >= rows_to) return false;
  if (SDL_MUSTLOCK(s.pixels) && SDL_LockSurface(s.pixels) != 0) return false;
  ScaleRows(s, cols_from, cols_to, rows_from, rows_to);
  if (SDL_MUSTLOCK(s.pixels)) SDL_UnlockSurface(s.pixels);
  // Area columns become window columns: with area.x 40, columns 10 to 18 give x 50 and width 8.
  rect = {s.area.x + cols_from, s.area.y + rows_from, cols_to - cols_from, rows_to - rows_from};
  return true;
}

}  // namespace

void DrawPatch(SDL_Window* window, const std::vector<uint8_t>& rgb, Patch patch, Surface& s) {
  SDL_Rect rect;
  if (Scale(rgb, patch, s, rect)) SDL_UpdateWindowSurfaceRects(window, &rect, 1);
}

void DrawWhole(SDL_Window* window, const std::vector<uint8_t>& rgb, Surface& s) {
  if (!s.pixels) return;
  SDL_Rect rect;
  // The result is ignored on purpose: with no picture to scale, the window must still receive the
  // black fill.
  Scale(rgb, kWholePicture, s, rect);
  SDL_UpdateWindowSurface(window);
}

}  // namespace host::window
