/*
 * Renders a ScreenView into RGB pixels in two layers, the screen without its cursor and the same
 * with the cursor drawn on, and maps between window points and picture pixels. A display asks
 * PictureStale whether to draw, calls RenderPicture for the rectangle to update, and can sleep
 * until NextBlink. The caller's Picture links these calls: its drawn_phase tells the next one
 * which blink has flipped.
 */
#include "host/window_picture.h"

#include <algorithm>
#include <cstring>

namespace host::window {

Area PictureArea(int width, int height, Scaling scaling) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (scaling == Scaling::Stretch) return {0, 0, width, height};
  int w = 0, h = 0;
  // Whole multiples of the 320 x 200 screen shown at 4:3; a window too small for
  // one is shown as Aspect shows it.
  int k = std::min(width / 320, height / 240);
  // A 1000 x 700 window gives k = min(3, 2) = 2, so 640 x 480 placed at (180, 110).
  if (scaling == Scaling::Integer && k >= 1) {
    w = 320 * k;
    h = 240 * k;
  } else if (width * 3 > height * 4) {
    h = height;
    w = std::max(1, height * 4 / 3);
  } else {
    w = width;
    h = std::max(1, width * 3 / 4);
  }
  return {(width - w) / 2, (height - h) / 2, w, h};
}

ScaleMap MakeScaleMap(const Area& area) {
  ScaleMap map;
  map.x.resize(std::size_t(std::max(area.w, 0)));
  map.y.resize(std::size_t(std::max(area.h, 0)));
  // The picture pixel under the centre of each window pixel.
  for (int i = 0; i < area.w; ++i) map.x[i] = int((2LL * i + 1) * kRenderWidth / (2LL * area.w));
  // For a height of 200, rows 0 and 1 show picture rows 1 and 3. The values never decrease, which
  // SpanOf's binary search needs.
  for (int i = 0; i < area.h; ++i) map.y[i] = int((2LL * i + 1) * kRenderHeight / (2LL * area.h));
  return map;
}

void SpanOf(const std::vector<int>& map, int first, int end, int* from, int* to) {
  *from = int(std::lower_bound(map.begin(), map.end(), first) - map.begin());
  *to = int(std::lower_bound(map.begin(), map.end(), end) - map.begin());
}

DriverPoint DriverPointOf(const Area& area, int x, int y) {
  // Clamping before scaling puts a point outside the area on its nearest edge.
  int dx = std::clamp(x - area.x, 0, std::max(area.w - 1, 0));
  int dy = std::clamp(y - area.y, 0, std::max(area.h - 1, 0));
  return {std::min(dx * 640 / std::max(area.w, 1), 639),
          std::min(dy * 200 / std::max(area.h, 1), 199)};
}

BlinkPhase BlinkPhaseAt(Clock::duration elapsed) {
  // At 300 ms, 300 / 264 = 1 is odd, so characters are off; 300 / 132 = 2 is even, so the cursor
  // is on.
  return {(elapsed / kCharacterBlinkHalf) % 2 == 0, (elapsed / kCursorBlinkHalf) % 2 == 0};
}

// DrawCursor indexes text and pixels on the strength of this test: true means text is present and
// the cursor lies within 80 x 25.
bool CursorBlinks(const ScreenView& view) {
  return view.video_mode != 0x13 && view.cursor_visible && view.text && !CursorCell(view).Empty();
}

bool CharactersBlink(const ScreenView& view) {
  if (view.video_mode == 0x13 || !view.text) return false;
  for (int cell = 0; cell < 80 * 25; ++cell) {
    if (view.text[cell * 2 + 1] & 0x80) return true;
  }
  return false;
}

Patch CursorCell(const ScreenView& view) {
  if (view.cursor_row < 0 || view.cursor_row >= 25 || view.cursor_column < 0 ||
      view.cursor_column >= 80) {
    return {};
  }
  int x = view.cursor_column * 8, y = view.cursor_row * 16;
  return {x, y, x + 8, y + 16};
}

// The cursor's scan lines are in the BIOS's 8-line units: 06-07 are lines 13 and 14
// of the 16-line cell, as RenderScreen shows them.
void DrawCursor(const ScreenView& view, std::vector<uint8_t>& rgb) {
  if (!CursorBlinks(view)) return;
  uint8_t attr = view.text[(view.cursor_row * 80 + view.cursor_column) * 2 + 1];
  Rgb fg = kTextColours[attr & 0x0F];
  int first = std::max(view.cursor_start * 2 + 1, 0), last = std::min(view.cursor_end * 2, 15);
  for (int line = first; line <= last; ++line) {
    std::size_t at = (std::size_t(view.cursor_row * 16 + line) * kRenderWidth +
                      std::size_t(view.cursor_column * 8)) *
                     3;
    for (int dot = 0; dot < 8; ++dot, at += 3) {
      rgb[at] = fg.r;
      rgb[at + 1] = fg.g;
      rgb[at + 2] = fg.b;
    }
  }
}

Patch ChangedPatch(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
  if (before.size() != after.size()) return kWholePicture;
  constexpr std::size_t kRowBytes = std::size_t(kRenderWidth) * 3;
  // Starts inside out, so the first differing row sets every edge through min and max.
  Patch patch{kRenderWidth, kRenderHeight, 0, 0};
  for (int y = 0; y < kRenderHeight; ++y) {
    const uint8_t* a = before.data() + y * kRowBytes;
    const uint8_t* b = after.data() + y * kRowBytes;
    if (std::memcmp(a, b, kRowBytes) == 0) continue;
    // The rows are known to differ, so both scans stop without a bounds check.
    std::size_t left = 0, right = kRowBytes;
    while (a[left] == b[left]) ++left;
    while (a[right - 1] == b[right - 1]) --right;
    patch.x0 = std::min(patch.x0, int(left / 3));
    // Rounds up to a whole pixel: a last differing byte 3 makes right 4 and x1 2, which takes in
    // pixel 1.
    patch.x1 = std::max(patch.x1, int((right + 2) / 3));
    patch.y0 = std::min(patch.y0, y);
    patch.y1 = y + 1;
  }
  return patch.Empty() ? Patch{} : patch;
}

bool PictureStale(const Picture& picture, const ScreenView& view, BlinkPhase phase,
                  bool screen_changed) {
  if (screen_changed || picture.rgb.empty()) return true;
  if (phase.cursor_on != picture.drawn_phase.cursor_on && CursorBlinks(view)) return true;
  return phase.characters_on != picture.drawn_phase.characters_on && CharactersBlink(view);
}

Patch RenderPicture(Picture& picture, const ScreenView& view, BlinkPhase phase,
                    bool screen_changed) {
  bool characters_same =
      phase.characters_on == picture.drawn_phase.characters_on || !CharactersBlink(view);
  Patch patch;
  // With only the cursor's phase to update, copying its cell back from base erases it, and it is
  // redrawn if on.
  if (!screen_changed && characters_same && !picture.rgb.empty()) {
    patch = CursorCell(view);
    for (int y = patch.y0; y < patch.y1; ++y) {
      auto at = long(y * kRenderWidth + patch.x0) * 3;
      std::copy_n(picture.base.begin() + at, (patch.x1 - patch.x0) * 3, picture.rgb.begin() + at);
    }
    if (phase.cursor_on) DrawCursor(view, picture.rgb);
  } else {
    // base must never hold the cursor, or the short path above could not erase it.
    ScreenView without_cursor = view;
    without_cursor.cursor_visible = false;
    RenderScreen(without_cursor, phase.characters_on, picture.base);
    picture.next = picture.base;
    if (phase.cursor_on) DrawCursor(view, picture.next);
    patch = ChangedPatch(picture.rgb, picture.next);
    // Swapped only after the comparison, which needs the old picture; both buffers stay allocated
    // for reuse.
    picture.rgb.swap(picture.next);
  }
  picture.drawn_phase = phase;
  return patch;
}

Clock::time_point NextBlink(const ScreenView& view, Clock::time_point opened,
                            Clock::time_point now) {
  Clock::duration half{};
  if (CursorBlinks(view)) {
    // This also serves blinking characters, since their half period is exactly two of the
    // cursor's.
    half = kCursorBlinkHalf;
  } else if (CharactersBlink(view)) {
    half = kCharacterBlinkHalf;
  } else {
    return Clock::time_point::max();
  }
  // Strictly after `now`: 300 ms in, with a half of 132, gives (2 + 1) * 132 = 396 ms.
  return opened + ((now - opened) / half + 1) * half;
}

}  // namespace host::window
