// The PC's character sets: the VGA's 8 x 16 text font and the BIOS's 8 x 8 font, 256
// code page 437 glyphs each, one byte a row from the top, bit 7 the leftmost pixel.
// Made at build time from the system's console fonts.
#pragma once

#include <cstdint>

namespace platform {

extern const uint8_t kFont8x16[256 * 16];
extern const uint8_t kFont8x8[256 * 8];

}  // namespace platform
