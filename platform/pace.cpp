#include "platform/pace.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/machine.h"

namespace platform::pace {
namespace {

using Steady = std::chrono::steady_clock;

constexpr int kFullSpeedInterval = 1000;
constexpr double kPollsPerSecond = 200;
// A lag shorter than this (the process held up for a moment) is caught up; a longer
// one is a wait of the program's own and is forgiven.
constexpr double kCatchUpSeconds = 0.02;
// The window's keys step the pace by halves and doubles within these bounds; past
// the top it is full speed again.
constexpr double kSlowest = 1;
constexpr double kFastest = kDefault * 512;

void TakeRequests(Machine& m) {
  int steps = m.host->TakePaceSteps();
  if (steps == 0) return;
  double rate = m.pace.statements_per_second;
  for (; steps < 0; ++steps) rate = rate <= 0 ? kDefault : std::max(rate / 2, kSlowest);
  for (; steps > 0 && rate > 0; --steps) rate = rate * 2 > kFastest ? 0 : rate * 2;
  Set(m, rate);
}

void RestOnVirtualClock(Machine& m, double seconds) {
  PaceState& p = m.pace;
  double& now = m.clock.virtual_seconds;
  if (p.virtual_due < now - kCatchUpSeconds) p.virtual_due = now;
  p.virtual_due += seconds;
  now = std::max(now, p.virtual_due);
}

void RestOnRealClock(Machine& m, double seconds) {
  PaceState& p = m.pace;
  auto now = Steady::now();
  if (p.due < now - clock::Span(kCatchUpSeconds)) p.due = now;
  p.due += clock::Span(seconds);
  if (p.due > now) clock::RestUntil(m, p.due);
}

}  // namespace

void Set(Machine& m, double statements_per_second) {
  PaceState& p = m.pace;
  p.statements_per_second = statements_per_second > 0 ? statements_per_second : 0;
  p.due = Steady::now();
  p.virtual_due = m.clock.virtual_seconds;
  m.clock.poll_countdown = std::min(m.clock.poll_countdown, PollInterval(m));
  m.host->ShowPace(p.statements_per_second);
}

int PollInterval(const Machine& m) {
  double rate = m.pace.statements_per_second;
  if (rate <= 0) return kFullSpeedInterval;
  return int(std::clamp(rate / kPollsPerSecond, 1.0, double(kFullSpeedInterval)));
}

void Keep(Machine& m, int statements) {
  TakeRequests(m);
  double rate = m.pace.statements_per_second;
  if (rate <= 0 || statements <= 0) return;
  double seconds = statements / rate;
  if (m.clock.virtual_time) {
    RestOnVirtualClock(m, seconds);
  } else {
    RestOnRealClock(m, seconds);
  }
}

}  // namespace platform::pace
