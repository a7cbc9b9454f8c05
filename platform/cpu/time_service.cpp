// INT 1Ah, the time of day: the tick count the BIOS keeps at 0040:006C.
#include "platform/cpu/services.h"
#include "platform/machine.h"

namespace platform::cpu {
namespace {

// CX:DX the ticks since midnight; AL whether midnight passed since the last read.
ServiceResult ReadTicks(Machine& m, Registers& r) {
  clock::StoreTicks(m);
  uint32_t ticks = m.memory.Read32(kBiosDataArea + kBdaTicks);
  r.cx = uint16_t(ticks >> 16);
  r.dx = uint16_t(ticks);
  SetLow(r.ax, m.memory.Read8(kBiosDataArea + kBdaMidnightFlag));
  m.memory.Write8(kBiosDataArea + kBdaMidnightFlag, 0);
  return ServiceResult::Done;
}

constexpr Function kTimeFunctions[] = {{0x00, ReadTicks}};

}  // namespace

std::span<const Function> TimeFunctions() {
  return kTimeFunctions;
}

}  // namespace platform::cpu
