/*
 * Passes the show, hide and reset calls straight to the driver, and turns its button bits and
 * positions from 0 into flags and positions from 1.
 */
#include "resedit/ui/mouse_calls.h"

#include "platform/mouse.h"
#include "resedit/ui/console.h"

namespace resedit::ui {
namespace {

constexpr double kClickSeconds = 0.05;

}  // namespace

int ResetMouse(Console& c) {
  platform::mouse::Reset(c.machine);
  return -1;
}

void MouseShow(Console& c) {
  platform::mouse::Show(c.machine);
}

void MouseHide(Console& c) {
  platform::mouse::Hide(c.machine);
}

MouseTextState MouseTextStatus(Console& c) {
  platform::mouse::Status s = platform::mouse::Query(c.machine);
  // A cell is 8 driver units each way, so x 639 is column 80.
  return {(s.buttons & 1) != 0, (s.buttons & 2) != 0, s.y / 8 + 1, s.x / 8 + 1};
}

void MouseGraphicsStatus(Console& c, MouseGraphicsState& state) {
  platform::mouse::Status s = platform::mouse::Query(c.machine);
  if (s.buttons & 1) state.left = true;
  if (s.buttons & 2) state.right = true;
  state.x = s.x + 1;
  state.y = s.y + 1;
}

int MouseClicked(Console& c) {
  if (!(platform::mouse::Query(c.machine).buttons & 1)) return 0;
  // The call blocks for this time; a button still held afterwards gives 0, so a long press counts
  // only when a call's pause spans the release.
  Pause(c, kClickSeconds);
  return platform::mouse::Query(c.machine).buttons & 1 ? 0 : 1;
}

}  // namespace resedit::ui
