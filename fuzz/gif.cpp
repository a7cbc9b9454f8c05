// LoadGif on the fuzz bytes: X Y GIF, where X and Y are the picture's top-left corner
// as 16-bit little-endian integers, in mode 13h as the programs show pictures.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/graphics_kit.h"
#include "fuzz/support/harness.h"

namespace {

int16_t Int16At(const uint8_t* data) {
  return int16_t(data[0] | data[1] << 8);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SetUp(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  fuzz::Pc pc;
  common::SetGraphicsMode(pc.machine);
  std::string message;
  common::LoadGif(pc.machine, fuzz::Text(data + 4, size - 4), Int16At(data), Int16At(data + 2),
                  message);
  return 0;
}
