// The array stack: one block of the virtual PC's memory (at 2000:0000) that holds
// every array element, laid out one array after another and never freed singly.
#pragma once

#include <cstdint>
#include <optional>

namespace interp {

struct Interpreter;

void InitArrayStack(Interpreter& in);
void ReleaseArrayStack(Interpreter& in);

// Hands out `bytes` zeroed bytes and returns their offset; nothing when the block is
// missing or has no room.
std::optional<uint32_t> ReserveArray(Interpreter& in, uint32_t bytes);

// A 4-byte float at a byte offset of the block; nothing when it lies outside.
std::optional<float> ReadArrayFloat(const Interpreter& in, int64_t offset);

}  // namespace interp
