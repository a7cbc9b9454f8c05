#include "platform/stack_guard.h"

#include <sys/resource.h>

namespace platform {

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

}  // namespace platform
