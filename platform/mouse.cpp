#include "platform/mouse.h"

#include "platform/input.h"
#include "platform/machine.h"

namespace platform::mouse {

void Reset(Machine& m) {
  m.mouse.x = 320;
  m.mouse.y = 100;
  m.mouse.hide_count = 1;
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
  return {m.mouse.x, m.mouse.y, (m.mouse.left ? 1 : 0) | (m.mouse.right ? 2 : 0)};
}

bool Shown(const Machine& m) {
  return m.mouse.hide_count == 0;
}

}  // namespace platform::mouse
