// The array stack: one block of the virtual PC's memory (at 2000:0000) that holds
// every array element, laid out one array after another and never freed singly.
#pragma once

#include <cstdint>
#include <optional>

namespace interp {

struct Interpreter;

struct ArrayStack {
  static constexpr uint32_t kFullBytes = 32000;  // 2000 paragraphs
  static constexpr uint32_t kLowBytes = 16000;   // 1000 paragraphs
  bool allocated = false;
  uint32_t size_bytes = 0;
  double fill_level = 0;  // bytes handed out so far
};

void InitArrayStack(Interpreter& in);
void ReleaseArrayStack(Interpreter& in);

// Hands out `bytes` zeroed bytes and returns their offset; nothing when the block is
// missing or has no room.
std::optional<uint32_t> ReserveArray(Interpreter& in, uint32_t bytes);

// True when the four bytes at a byte offset lie inside the block (a negative offset
// is a large unsigned one; an allocated block holds at least four bytes).
inline bool Inside(const ArrayStack& a, int64_t offset) {
  return a.allocated && uint64_t(offset) <= uint64_t(a.size_bytes) - 4;
}

// A 4-byte float at a byte offset of the block; nothing when it lies outside.
std::optional<float> ReadArrayFloat(const Interpreter& in, int64_t offset);

}  // namespace interp
