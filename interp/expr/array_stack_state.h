// The array stack's record: one block of the virtual PC's memory (at 2000:0000) that
// holds every array element (array_stack.h hands it out).
#pragma once

#include <cstdint>

namespace interp {

struct ArrayStack {
  static constexpr uint32_t kFullBytes = 32000;  // 2000 paragraphs
  static constexpr uint32_t kLowBytes = 16000;   // 1000 paragraphs
  bool allocated = false;
  uint32_t size_bytes = 0;
  double fill_level = 0;  // bytes handed out so far
};

// True when the four bytes at a byte offset lie inside the block (a negative offset
// is a large unsigned one; an allocated block holds at least four bytes).
inline bool Inside(const ArrayStack& a, int64_t offset) {
  return a.allocated && uint64_t(offset) <= uint64_t(a.size_bytes) - 4;
}

}  // namespace interp
