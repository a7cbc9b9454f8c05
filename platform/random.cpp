// splitmix64: small, fast, and every seed gives a full-period sequence.
#include "platform/random.h"

#include "platform/machine.h"

namespace platform::random {

void Seed(Machine& m, uint64_t seed) {
  m.random.state = seed;
}

double Next(Machine& m) {
  uint64_t z = (m.random.state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return double(z >> 11) * 0x1.0p-53;  // 53 bits: below 1.0 always
}

}  // namespace platform::random
