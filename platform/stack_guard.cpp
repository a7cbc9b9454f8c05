#include "platform/stack_guard.h"

#include <sys/resource.h>

#include <algorithm>
#ifdef __EMSCRIPTEN__
#include <emscripten/stack.h>
#endif

namespace platform {

#ifdef __EMSCRIPTEN__
// In wasm the frames the guard sees are on the stack in linear memory, whose end is
// known; the engine's own call stack holds the rest of each frame and is smaller, so
// the budget is what fits in it at the interpreter's deepest frames (measured).
void MarkStackBase(StackGuard& guard) {
  constexpr std::size_t kBudget = 1u << 16;
  uintptr_t base = emscripten_stack_get_current();
  uintptr_t end = emscripten_stack_get_end();
  guard.lowest = std::max(end + (64u << 10), base > kBudget ? base - kBudget : 0);
}
#else
void MarkStackBase(StackGuard& guard) {
  constexpr std::size_t kAssumed = 8u << 20;
  constexpr std::size_t kReserve = 1u << 20;  // for the message and the unwinding
  rlimit limit{};
  std::size_t size = kAssumed;
  if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    size = std::size_t(limit.rlim_cur);
  }
  auto base = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  std::size_t usable = size > 2 * kReserve ? size - 2 * kReserve : size / 2;
  guard.lowest = base > usable ? base - usable : 0;
}
#endif

}  // namespace platform
