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

// Where the stack is now. The stack pointer itself where it can be read in one
// instruction: asking for the frame's address would make every function that checks
// set up a frame pointer, a cost on each of the most frequent calls.
inline uintptr_t StackPosition() {
#if defined(__x86_64__)
  uintptr_t sp;
  asm("mov %%rsp, %0" : "=r"(sp));
  return sp;
#else
  return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#endif
}

// True when the stack below the caller is close to its end. Statements and terms ask
// this each time they run, so it is one comparison.
inline bool StackLow(const StackGuard& guard) {
  return StackPosition() < guard.lowest;
}

}  // namespace platform
