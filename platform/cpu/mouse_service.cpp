// INT 33h, the mouse driver's functions 0 to 3, in the driver's coordinates: steps
// of 8 in text mode (a cell), of 2 across in mode 13h (a pixel of its 320).
#include "platform/cpu/services.h"
#include "platform/machine.h"

namespace platform::cpu {
namespace {

constexpr uint16_t kInstalled = 0xFFFF;
constexpr uint16_t kButtons = 2;

ServiceResult Reset(Machine& m, Registers& r) {
  mouse::Reset(m);
  r.ax = kInstalled;
  r.bx = kButtons;
  return ServiceResult::Done;
}

ServiceResult Show(Machine& m, Registers&) {
  mouse::Show(m);
  return ServiceResult::Done;
}

ServiceResult Hide(Machine& m, Registers&) {
  mouse::Hide(m);
  return ServiceResult::Done;
}

ServiceResult Status(Machine& m, Registers& r) {
  mouse::Status s = mouse::Query(m);
  bool graphics = video::Mode(m) == video::kModeGraphics;
  r.bx = uint16_t(s.buttons);
  r.cx = uint16_t(s.x & (graphics ? ~1 : ~7));
  r.dx = uint16_t(s.y & (graphics ? ~0 : ~7));
  return ServiceResult::Done;
}

constexpr Function kMouseFunctions[] = {{0, Reset}, {1, Show}, {2, Hide}, {3, Status}};

}  // namespace

std::span<const Function> MouseFunctions() {
  return kMouseFunctions;
}

}  // namespace platform::cpu
