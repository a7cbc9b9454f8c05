// What the window shows, apart from SDL: where the 4:3 picture goes in the window,
// which picture pixel each window pixel shows, where the mouse is in the driver's
// coordinates, the blinking, and what changed between two pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

namespace host::window {

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
  bool Empty() const { return w <= 0 || h <= 0; }
};

// The part of a `width` x `height` window the screen fills.
Area PictureArea(int width, int height, Scaling scaling);

// For each window column and row of an area, the picture's column and row it shows
// (nearest pixel, so the pixels stay sharp).
struct ScaleMap {
  std::vector<int> x, y;
};
ScaleMap MakeScaleMap(const Area& area);

// The window columns (or rows) of `map` that show picture columns (rows)
// [first, end): the half-open range [*from, *to) of indexes into `map`.
void SpanOf(const std::vector<int>& map, int first, int end, int* from, int* to);

struct DriverPoint {
  int x = 0, y = 0;  // x 0-639, y 0-199
};

// The mouse driver's position for a window point, clamped to the screen.
DriverPoint DriverPointOf(const Area& area, int x, int y);

// Blinking characters go and come at about 1.9 Hz, the cursor twice as fast.
constexpr auto kCharacterBlinkHalf = std::chrono::milliseconds(264);
constexpr auto kCursorBlinkHalf = kCharacterBlinkHalf / 2;

struct BlinkPhase {
  bool characters_on = true;
  bool cursor_on = true;
  bool operator==(const BlinkPhase&) const = default;
};

// The phase `elapsed` after the window opened.
BlinkPhase BlinkPhaseAt(Clock::duration elapsed);

// True when something on this screen blinks: the text cursor, or a character whose
// attribute has bit 7 set.
bool CursorBlinks(const ScreenView& view);
bool CharactersBlink(const ScreenView& view);

// A rectangle of the 640 x 400 picture, [x0, x1) x [y0, y1).
struct Patch {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};
constexpr Patch kWholePicture{0, 0, kRenderWidth, kRenderHeight};

// The cell the cursor is drawn in (empty when it is off the screen).
Patch CursorCell(const ScreenView& view);

// Draws the cursor as RenderScreen does, onto a picture rendered without it, so
// that the cursor can blink at a phase of its own.
void DrawCursor(const ScreenView& view, std::vector<uint8_t>& rgb);

// The smallest rectangle outside which two pictures of the same size are equal.
Patch ChangedPatch(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after);

// What a display drew last, kept so that a blink or a small change redraws only what
// changed: the screen without the cursor, and as shown.
struct Picture {
  std::vector<uint8_t> base;  // without the cursor
  std::vector<uint8_t> rgb;   // as shown
  std::vector<uint8_t> next;  // scratch
  BlinkPhase drawn_phase;
};

// True when the picture drawn last is no longer what `view` shows at `phase`
// (`screen_changed`: the screen may differ from the one drawn last).
bool PictureStale(const Picture& picture, const ScreenView& view, BlinkPhase phase,
                  bool screen_changed);

// Renders `view` at `phase` into the picture (only the cursor's cell when nothing but
// the cursor blinked) and returns the rectangle that changed.
Patch RenderPicture(Picture& picture, const ScreenView& view, BlinkPhase phase,
                    bool screen_changed);

// The next blink phase change of `view` after `now` (the display opened at `opened`);
// max when nothing on it blinks.
Clock::time_point NextBlink(const ScreenView& view, Clock::time_point opened,
                            Clock::time_point now);

}  // namespace host::window
