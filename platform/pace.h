// The pace: at most so many statements a second, spaced evenly on the clock. Programs
// of the time waited with empty loops sized for the PCs they were written on; at full
// speed those waits flash past.
#pragma once

#include <chrono>

namespace platform {

struct Machine;

struct PaceState {
  double statements_per_second = 0;  // 0: full speed
  // When the statements run so far are due: on the real clock, and on the virtual one.
  std::chrono::steady_clock::time_point due{};
  double virtual_due = 0;
};

namespace pace {

// About what a PC of the time ran of a program; the timing loops of the examples are
// sized for it.
constexpr double kDefault = 2000;

// Sets the pace (0: full speed) and tells the host, which may show it.
void Set(Machine& m, double statements_per_second);

// At each slow poll, with the statements run since the one before: takes the host's
// requests for another pace, then rests (or, on the virtual clock, moves the clock)
// until those statements are due. Time spent waiting elsewhere (a delay, a key, a
// tune) is not made up by running faster afterwards.
void Keep(Machine& m, int statements);

// The statements between two slow polls: at full speed a thousand; under a pace, as
// many as run in about 5 milliseconds, so the spacing stays even.
int PollInterval(const Machine& m);

}  // namespace pace
}  // namespace platform
