// Room left on the process stack. The interpreter recurses (statements inside
// blocks, terms inside expressions), and a program can nest without bound; it
// checks here and ends the run with a message before the stack runs out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct StackGuard {
  uintptr_t base = 0;        // the stack near the top of main
  std::size_t usable = 0;    // bytes the interpreter may use below it
};

// Records the current stack position as the base (call it early, from main's frame).
void MarkStackBase(StackGuard& guard);

// True when the stack below the caller is close to its end.
inline bool StackLow(const StackGuard& guard) {
  auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return guard.base > here && guard.base - here > guard.usable;
}

}  // namespace platform
