#include "platform/mouse.h"

#include "platform/input.h"
#include "platform/machine.h"

namespace platform::mouse {

namespace {

bool& ButtonFlag(MouseState& mouse, int button) {
  return button == 0 ? mouse.left : mouse.right;
}

// Releases that waited for a query come now, unreported.
void LetHeldReleasesGo(MouseState& mouse) {
  for (int button = 0; button < 2; ++button) {
    if (mouse.held_releases & (1 << button)) ButtonFlag(mouse, button) = false;
  }
  mouse.held_releases = 0;
}

}  // namespace

// A click made before the reset is not reported after it.
void Reset(Machine& m) {
  m.mouse.x = 320;
  m.mouse.y = 100;
  m.mouse.hide_count = 1;
  LetHeldReleasesGo(m.mouse);
  m.mouse.unseen_presses = 0;
  m.video.dirty = true;
}

// The pointer counter never goes past "shown", so extra shows do no harm.
void Show(Machine& m) {
  if (m.mouse.hide_count > 0) --m.mouse.hide_count;
  m.video.dirty = true;
}

void Hide(Machine& m) {
  ++m.mouse.hide_count;
  m.video.dirty = true;
}

Status Query(Machine& m) {
  input::Pump(m, input::Want::Mouse, std::chrono::steady_clock::now());
  MouseState& mouse = m.mouse;
  Status status{mouse.x, mouse.y, (mouse.left ? 1 : 0) | (mouse.right ? 2 : 0)};
  if (mouse.held_releases) {
    status.x = mouse.release_x;
    status.y = mouse.release_y;
    LetHeldReleasesGo(mouse);
  }
  mouse.unseen_presses = 0;
  return status;
}

void SetButton(Machine& m, int button, bool down) {
  MouseState& mouse = m.mouse;
  int bit = 1 << button;
  if (down) {
    ButtonFlag(mouse, button) = true;
    mouse.unseen_presses |= bit;
    mouse.held_releases &= ~bit;  // a second press before any query: one click
  } else if (mouse.unseen_presses & bit) {
    mouse.held_releases |= bit;
    mouse.release_x = mouse.x;
    mouse.release_y = mouse.y;
  } else {
    ButtonFlag(mouse, button) = false;
  }
}

bool Shown(const Machine& m) {
  return m.mouse.hide_count == 0;
}

}  // namespace platform::mouse
