// The random generator, seeded from the clock at start-up.
#pragma once

#include <cstdint>

namespace platform {

struct Machine;

struct RandomState {
  uint64_t state = 0x853c49e6748fea9bULL;
};

namespace random {

void Seed(Machine& m, uint64_t seed);
double Next(Machine& m);  // uniform in [0, 1)

}  // namespace random
}  // namespace platform
