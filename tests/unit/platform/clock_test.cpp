/*
 * Checks the clock, the random numbers and the sound log of a machine that runs on virtual time.
 * That time moves with sleeps, statements and tones, so the tests can ask for exact dates and log
 * lines. A break, a timeout or a spent statement budget ends the run with a ProcessEnd exception,
 * thrown out of the sleep, poll or tick that notices it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/process_end.h"
#include "temp_dir.h"
#include "test_machine.h"

namespace platform {
namespace {

using testing::TempDir;
using testing::TestMachine;

TEST(Clock, VirtualTimeStartsAtNoonOnNewYearsDay2000) {
  TestMachine t;
  EXPECT_EQ(clock::SecondsSinceMidnight(t.machine), 43200);
  clock::DateTime now = clock::Now(t.machine);
  EXPECT_EQ(now.year, 2000);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 1);
  EXPECT_EQ(now.hour, 12);
  EXPECT_EQ(now.minute, 0);
  EXPECT_EQ(now.second, 0);
}

TEST(Clock, VirtualTimeMovesWithWaitsAndRollsOverMidnight) {
  struct Case {
    double seconds_later;
    int year, month, day, hour, minute, second, hundredths;
  };
  // The waits count from noon on 1 January, so 43200 seconds reach midnight on 2 January. From
  // there 30 days lead to 1 February, and 28 more to 29 February.
  const Case cases[] = {
      {1.25, 2000, 1, 1, 12, 0, 1, 25},
      {3600 * 11 + 59 * 60 + 59.5, 2000, 1, 1, 23, 59, 59, 50},
      {43200, 2000, 1, 2, 0, 0, 0, 0},
      {43200 + 86400 * 30, 2000, 2, 1, 0, 0, 0, 0},
      {43200 + 86400 * 58, 2000, 2, 29, 0, 0, 0, 0},  // 2000 is a leap year
      {43200 + 86400 * 365, 2001, 1, 1, 0, 0, 0, 0},  // 2000 has 366 days
  };
  for (const Case& c : cases) {
    // A new machine for each case, since waits on one machine would add up.
    TestMachine t;
    clock::Sleep(t.machine, c.seconds_later);
    clock::DateTime now = clock::Now(t.machine);
    EXPECT_EQ(now.year, c.year) << c.seconds_later;
    EXPECT_EQ(now.month, c.month) << c.seconds_later;
    EXPECT_EQ(now.day, c.day) << c.seconds_later;
    EXPECT_EQ(now.hour, c.hour) << c.seconds_later;
    EXPECT_EQ(now.minute, c.minute) << c.seconds_later;
    EXPECT_EQ(now.second, c.second) << c.seconds_later;
    EXPECT_EQ(now.hundredths, c.hundredths) << c.seconds_later;
    EXPECT_NEAR(clock::RunSeconds(t.machine), c.seconds_later, 1e-6);
  }
}

TEST(Clock, StatementsMoveVirtualTimeAMicrosecondEach) {
  TestMachine t;
  for (int i = 0; i < 2500; ++i) StatementTick(t.machine);
  EXPECT_NEAR(clock::RunSeconds(t.machine), 0.0025, 1e-9);
}

TEST(Clock, SleepRunsTheBreakTrap) {
  TestMachine t;
  // This leaves the break pending without throwing; it takes effect when Sleep runs the trap.
  keyboard::RaiseBreak(t.machine);
  EXPECT_THROW(clock::Sleep(t.machine, 1), ProcessEnd);
}

TEST(Clock, ATimeoutEndsTheRunWithStatus124) {
  RunOptions options = TestMachine::VirtualTime();
  // So short that the first poll already finds it passed.
  options.timeout_seconds = 1e-9;
  TestMachine t(options);
  try {
    clock::SlowPoll(t.machine);
    FAIL() << "no end";
  } catch (const ProcessEnd& end) {
    EXPECT_EQ(end.status, kExitTimeout);
  }
}

// The budget is spent a thousand statements at a time, and by every other poll.
TEST(Clock, AStatementBudgetEndsTheRunAsATimeoutDoes) {
  TestMachine t;
  t.machine.clock.statement_budget = 2500;
  int ran = 0;
  try {
    // ran counts the ticks that returned. Taken a thousand at a time, the budget goes from 2500 to
    // 1500, to 500 and below zero on tick 3000, which throws before ++ran and leaves 2999.
    for (; ran < 10000; ++ran) StatementTick(t.machine);
  } catch (const ProcessEnd& end) {
    EXPECT_EQ(end.status, kExitTimeout);
  }
  EXPECT_EQ(ran, 2999);

  TestMachine waiting;
  // Here each poll costs one: two use up the budget and the third goes past it, so a program that
  // just waits for something ends as well.
  waiting.machine.clock.statement_budget = 2;
  clock::SlowPoll(waiting.machine);
  clock::SlowPoll(waiting.machine);
  EXPECT_THROW(clock::SlowPoll(waiting.machine), ProcessEnd);
}

TEST(Random, IsRepeatableUnderVirtualTimeAndBelowOne) {
  TestMachine a, b;
  for (int i = 0; i < 1000; ++i) {
    double x = random::Next(a.machine);
    EXPECT_EQ(x, random::Next(b.machine));
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
  random::Seed(a.machine, 7);
  random::Seed(b.machine, 8);
  EXPECT_NE(random::Next(a.machine), random::Next(b.machine));
}

TEST(Speaker, EachToneIsALineOfTheSoundLog) {
  TempDir dir;
  {
    // The machine lives in a block of its own so that it is gone before the log is read.
    RunOptions options = TestMachine::VirtualTime();
    options.sound_log = "sound.txt";
    TestMachine t(options);
    speaker::Tone(t.machine, 600, speaker::kTimerTickSeconds);
    clock::Sleep(t.machine, 0.5);
    speaker::Tone(t.machine, 1000, 18 * speaker::kTimerTickSeconds);
    speaker::Tone(t.machine, 440, 0.25);
  }
  std::ifstream in("sound.txt");
  std::ostringstream text;
  text << in.rdbuf();
  // The columns are start, frequency and length, with times in seconds. A tone moves the time on
  // by its own length: 0.0549 and the sleep of 0.5 give 0.5549, and 18 ticks (0.9887) more give
  // 1.5436.
  EXPECT_EQ(text.str(),
            "0.0000 600 0.0549\n"
            "0.5549 1000 0.9887\n"
            "1.5436 440 0.2500\n");
}

}  // namespace
}  // namespace platform
