// Ending the run from deep inside: thrown, and caught only at the top level,
// which writes the dumps, gives the screen back and exits with `status`.
#pragma once

namespace platform {

struct ProcessEnd {
  int status = 0;
};

// Exit statuses of a run.
constexpr int kExitNormal = 0;
constexpr int kExitError = 1;
constexpr int kExitBadOption = 2;
constexpr int kExitInputEnded = 3;
constexpr int kExitTimeout = 124;

}  // namespace platform
