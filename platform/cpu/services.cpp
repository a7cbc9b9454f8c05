/*
 * Finds the handler for an interrupt in two steps, by interrupt number and then by function key,
 * and undoes register changes when the call is unsupported.
 */
#include "platform/cpu/services.h"

#include "platform/machine.h"

namespace platform::cpu {
namespace {

struct Interrupt {
  uint8_t number;
  std::span<const Function> (*functions)();
  bool by_ax;
};

constexpr Interrupt kInterrupts[] = {
    {0x10, VideoFunctions, false}, {0x16, KeyboardFunctions, false}, {0x1A, TimeFunctions, false},
    {0x21, DosFunctions, false},   {0x33, MouseFunctions, true},
};

ServiceResult Dispatch(Machine& m, uint8_t number, Registers& r) {
  for (const Interrupt& i : kInterrupts) {
    if (i.number != number) continue;
    // With AX = 0E41h, INT 10h looks up key 0Eh, while INT 33h would look up 0E41h.
    uint16_t key = i.by_ax ? r.ax : High(r.ax);
    for (const Function& f : i.functions()) {
      if (f.key == key) return f.serve(m, r);
    }
  }
  return ServiceResult::Unsupported;
}

}  // namespace

ServiceResult Serve(Machine& m, uint8_t number, Registers& r) {
  const Registers before = r;
  ServiceResult result = Dispatch(m, number, r);
  if (result == ServiceResult::Unsupported) {
    // A handler may also answer Unsupported after changing registers, so the copy goes back before
    // carry is set.
    r = before;
    SetFlag(r, kCarryFlag, true);
  }
  return result;
}

}  // namespace platform::cpu
