// Room left on the process stack. The interpreter recurses (statements inside
// blocks, terms inside expressions), and a program can nest without bound; it
// checks here and ends the run with a message before the stack runs out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

struct StackGuard {
  // The lowest address the interpreter's frames may reach: the stack near the top of
  // main less what may be used below it. 0 checks nothing.
  uintptr_t lowest = 0;
};

// Takes the current stack position as the base (call it early, from main's frame).
void MarkStackBase(StackGuard& guard);

// True when the stack below the caller is close to its end. Statements and terms ask
// this each time they run, so it is one comparison.
inline bool StackLow(const StackGuard& guard) {
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < guard.lowest;
}

}  // namespace platform
