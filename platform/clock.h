// The clock: real, or virtual (deterministic: starts at 2000-01-01 12:00:00, jumps
// over every wait, and moves 1 microsecond with every statement).
#pragma once

#include <chrono>
#include <cstdint>

namespace platform {

struct Machine;

struct ClockState {
  bool virtual_time = false;
  double virtual_seconds = 0;  // seconds since the run began, virtual clock
  std::chrono::steady_clock::time_point run_start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point timeout_at = std::chrono::steady_clock::time_point::max();
  int poll_countdown = 1000;  // statements until the next slow poll (pace::PollInterval)
  // How many statements the run may still execute, counted at each slow poll; past
  // them it ends as at its timeout. For harnesses that run any program they are
  // given. Negative: no limit.
  int64_t statement_budget = -1;
};

namespace clock {

struct DateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 12, minute = 0, second = 0;
  int hundredths = 0;
};

// Seconds since midnight, fractions included.
double SecondsSinceMidnight(const Machine& m);
DateTime Now(const Machine& m);

// `seconds` as a span of the steady clock: none for a negative span (or NaN), and at
// most the longest wait.
std::chrono::steady_clock::duration Span(double seconds);

// Seconds since the run began (the sound log's time base).
double RunSeconds(const Machine& m);

// Waits `seconds`, pumping the host, without using the processor. Keys do not cut it
// short; Ctrl+Break runs the trap. Virtual time jumps instead of sleeping.
void Sleep(Machine& m, double seconds);

// Rests until `until` (real time) in short slices, pumping the host and showing the
// screen; returns early when the trap is set. Checks the timeout and SIGINT.
void RestUntil(Machine& m, std::chrono::steady_clock::time_point until);

// Ends the run with exit status 124 once the --timeout has passed.
// Ends the run when the timeout has passed or the user closed the window.
void CheckTimeout(const Machine& m);

// Stores the clock's ticks since midnight at 0040:006C (for code that reads it there).
void StoreTicks(Machine& m);

// The slow half of StatementTick (machine.h): pumps the host, checks the timeout,
// the statement budget, SIGINT and the Ctrl+Break trap, and re-arms the countdown.
void SlowPoll(Machine& m);

// The real-time point of a moment `seconds` of the clock from now (for host waits).
std::chrono::steady_clock::time_point DeadlineIn(const Machine& m, double seconds);

}  // namespace clock
}  // namespace platform
