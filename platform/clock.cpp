// The virtual clock starts at 2000-01-01 12:00:00 and moves only by what the run
// does (waits and statements), so a run under it gives the same times every time.
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/pace.h"
#include "platform/process_end.h"
#include "platform/speaker.h"

namespace platform::clock {
namespace {

using Steady = std::chrono::steady_clock;

constexpr double kVirtualStartSeconds = 12 * 3600;
constexpr long kVirtualStartDay = 10957;  // 2000-01-01, in days since 1970-01-01
constexpr double kSecondsPerDay = 86400;
// About 31 years. In nanoseconds it is 1e18, which still fits a signed 64-bit count (about 9.2e18)
// with room to add the present moment.
constexpr double kLongestWaitSeconds = 1e9;
constexpr auto kRestSlice = std::chrono::milliseconds(20);
constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
constexpr uint32_t kTicksPerDay = 0x1800B0;

// Year, month and day of a day counted from 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long days, DateTime& t) {
  // Moves day 0 to 1 March of year 0, so that a leap day falls at the end of its counted year. Day
  // 10957 becomes 730425: era 4, year 399 of it, day 306, month index 10, which is 1 January 2000.
  days += 719468;
  // Division truncates toward zero, so negative days are shifted first to round down.
  long era = (days >= 0 ? days : days - 146096) / 146097;
  long day_of_era = days - era * 146097;
  long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  long month_index = (5 * day_of_year + 2) / 153;
  t.day = int(day_of_year - (153 * month_index + 2) / 5 + 1);
  t.month = int(month_index < 10 ? month_index + 3 : month_index - 9);
  t.year = int(year_of_era + era * 400 + (t.month <= 2 ? 1 : 0));
}

void SetTimeOfDay(double seconds, DateTime& t) {
  // Both limits matter at midnight: 86400.0 gives 23:59:59.99, not hour 24.
  int whole = std::min(int(seconds), 86399);
  t.hour = whole / 3600;
  t.minute = whole / 60 % 60;
  t.second = whole % 60;
  t.hundredths = std::min(int((seconds - whole) * 100), 99);
}

struct LocalNow {
  std::tm parts{};
  double fraction = 0;
};

LocalNow ReadLocalTime() {
  auto now = std::chrono::system_clock::now();
  // The parts and the fraction come from one reading, so they cannot belong to different seconds.
  auto whole = std::chrono::floor<std::chrono::seconds>(now);
  LocalNow local;
  std::time_t t = std::chrono::system_clock::to_time_t(whole);
  localtime_r(&t, &local.parts);
  local.fraction = std::chrono::duration<double>(now - whole).count();
  return local;
}

}  // namespace

std::chrono::steady_clock::duration Span(double seconds) {
  seconds = seconds > 0 ? std::min(seconds, kLongestWaitSeconds) : 0;  // NaN too
  return std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
}

double SecondsSinceMidnight(const Machine& m) {
  if (m.clock.virtual_time) {
    return std::fmod(kVirtualStartSeconds + m.clock.virtual_seconds, kSecondsPerDay);
  }
  LocalNow local = ReadLocalTime();
  const std::tm& p = local.parts;
  return p.tm_hour * 3600 + p.tm_min * 60 + p.tm_sec + local.fraction;
}

DateTime Now(const Machine& m) {
  DateTime t;
  if (m.clock.virtual_time) {
    double total = kVirtualStartSeconds + m.clock.virtual_seconds;
    double days = std::floor(total / kSecondsPerDay);
    CivilFromDays(kVirtualStartDay + long(days), t);
    SetTimeOfDay(total - days * kSecondsPerDay, t);
    return t;
  }
  LocalNow local = ReadLocalTime();
  const std::tm& p = local.parts;
  t.year = p.tm_year + 1900;
  t.month = p.tm_mon + 1;
  t.day = p.tm_mday;
  // A leap second (60) counts as 59, which keeps 23:59:60 within the day.
  SetTimeOfDay(p.tm_hour * 3600 + p.tm_min * 60 + std::min(p.tm_sec, 59) + local.fraction, t);
  return t;
}

double RunSeconds(const Machine& m) {
  if (m.clock.virtual_time) return m.clock.virtual_seconds;
  return std::chrono::duration<double>(Steady::now() - m.clock.run_start).count();
}

void CheckTimeout(const Machine& m) {
  // A closed window ends the run at once, as the timeout does.
  if (m.host->QuitRequested()) throw ProcessEnd{kExitNormal};
  // The maximum stands for no timeout. Otherwise the limit is in real time, under the virtual
  // clock too.
  if (m.clock.timeout_at == Steady::time_point::max()) return;
  if (Steady::now() >= m.clock.timeout_at) throw ProcessEnd{kExitTimeout};
}

void RestUntil(Machine& m, Steady::time_point until) {
  for (;;) {
    m.host->Pump();
    speaker::Service(m);
    PresentScreen(m);
    keyboard::PollBreakSignal(m);
    CheckTimeout(m);
    auto now = Steady::now();
    // Tested after the work, so even a deadline already past gets one round of it. A set trap is
    // left for the caller to handle, as Sleep does with CheckBreak.
    if (m.keyboard.break_trap || now >= until) return;
    auto wake = std::min({until, now + kRestSlice, m.clock.timeout_at, speaker::NextChange(m)});
    m.host->SleepUntil(wake);
  }
}

void Sleep(Machine& m, double seconds) {
  if (m.clock.virtual_time) {
    keyboard::PollBreakSignal(m);
    CheckTimeout(m);
    keyboard::CheckBreak(m);
    // A negative or NaN wait fails the comparison and leaves the clock where it was.
    if (seconds > 0) m.clock.virtual_seconds += std::min(seconds, kLongestWaitSeconds);
    return;
  }
  auto until = Steady::now() + Span(seconds);
  // RestUntil may return early for a trap; the loop then rests for what remains. The deadline is
  // fixed, so time spent on the trap counts toward the wait.
  do {
    RestUntil(m, until);
    keyboard::CheckBreak(m);
  } while (Steady::now() < until);
}

void StoreTicks(Machine& m) {
  auto ticks = uint32_t(SecondsSinceMidnight(m) * kTicksPerSecond);
  // A full day comes to about 1573042.7 ticks, more than kTicksPerDay (1573040), so the last
  // moments before midnight are held at 1573039. Noon gives 786521.
  m.memory.Write32(kBiosDataArea + kBdaTicks, std::min(ticks, kTicksPerDay - 1));
}

namespace {

// Every poll spends at least one statement of the budget, so that a wait that polls
// ends too.
void SpendStatements(Machine& m, int statements) {
  ClockState& c = m.clock;
  if (c.statement_budget < 0) return;
  c.statement_budget -= std::max(statements, 1);
  // Reaching exactly 0 does not end the run: with a budget of 1000 and polls of 1000 statements,
  // the second poll throws.
  if (c.statement_budget < 0) throw ProcessEnd{kExitTimeout};
}

}  // namespace

void SlowPoll(Machine& m) {
  int interval = pace::PollInterval(m);
  // What has run since the countdown was last armed: with an interval of 1000 and 400 left, 600.
  // An interval now shorter than the countdown gives 0.
  int statements = std::max(interval - m.clock.poll_countdown, 0);
  SpendStatements(m, statements);
  m.clock.poll_countdown = interval;
  m.host->Pump();
  speaker::Service(m);
  PresentScreen(m);
  StoreTicks(m);
  keyboard::PollBreakSignal(m);
  input::TakeWaitingBreak(m);
  CheckTimeout(m);
  keyboard::CheckBreak(m);
  pace::Keep(m, statements);
}

Steady::time_point DeadlineIn(const Machine& m, double seconds) {
  auto now = Steady::now();
  // Under the virtual clock the deadline is already due, so a host wait does not spend real time.
  return m.clock.virtual_time ? now : now + Span(seconds);
}

}  // namespace platform::clock
