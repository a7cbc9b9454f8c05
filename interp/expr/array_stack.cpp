#include "interp/expr/array_stack.h"

#include <cstring>

#include "interp/core/interpreter.h"

namespace interp {

// The block always exists on the virtual PC, so the low-memory fallback never runs.
// It is already zero: the machine's memory starts so, start-up comes before anything
// that writes there, and ReserveArray zeroes each array it hands out. Not clearing
// it again spares a run eight pages of memory it may never use.
void InitArrayStack(Interpreter& in) {
  ArrayStack& a = in.array_stack;
  a.allocated = true;
  a.size_bytes = ArrayStack::kFullBytes;
  a.fill_level = 0;
}

void ReleaseArrayStack(Interpreter& in) {
  in.array_stack.allocated = false;
}

std::optional<uint32_t> ReserveArray(Interpreter& in, uint32_t bytes) {
  ArrayStack& a = in.array_stack;
  if (!a.allocated || a.fill_level + bytes > a.size_bytes) return std::nullopt;
  auto base = uint32_t(a.fill_level);
  a.fill_level += bytes;
  std::memset(in.machine.memory.At(platform::kArrayStackBlock + base), 0, bytes);
  return base;
}

std::optional<float> ReadArrayFloat(const Interpreter& in, int64_t offset) {
  if (!Inside(in.array_stack, offset)) return std::nullopt;
  float v;
  std::memcpy(&v, in.machine.memory.At(platform::kArrayStackBlock + uint32_t(offset)), 4);
  return v;
}

}  // namespace interp
