#include "platform/pace.h"

#include <gtest/gtest.h>

#include <vector>

#include "test_machine.h"

namespace platform {
namespace {

using testing::TestMachine;

RunOptions Paced(double statements_per_second) {
  RunOptions options = TestMachine::VirtualTime();
  options.pace = statements_per_second;
  return options;
}

void RunStatements(Machine& m, int count) {
  for (int i = 0; i < count; ++i) StatementTick(m);
}

// The virtual clock moves by the pace, not by a microsecond a statement; passes of a
// loop (ticks without a statement) count as statements do.
TEST(Pace, SpacesStatementsEvenlyOnTheVirtualClock) {
  TestMachine t(Paced(2000));
  RunStatements(t.machine, 1000);
  EXPECT_NEAR(clock::RunSeconds(t.machine), 0.5, 0.006);
  for (int i = 0; i < 1000; ++i) PassTick(t.machine);
  EXPECT_NEAR(clock::RunSeconds(t.machine), 1.0, 0.006);

  TestMachine full;
  RunStatements(full.machine, 1000);
  EXPECT_NEAR(clock::RunSeconds(full.machine), 0.001, 1e-9);
}

// A delay is not made up by running faster after it, nor does it slow the statements.
TEST(Pace, AWaitIsNeitherPacedNorMadeUp) {
  TestMachine t(Paced(1000));
  RunStatements(t.machine, 500);
  clock::Sleep(t.machine, 2);
  double after_wait = clock::RunSeconds(t.machine);
  EXPECT_NEAR(after_wait, 2.5, 0.01);
  RunStatements(t.machine, 500);
  EXPECT_NEAR(clock::RunSeconds(t.machine) - after_wait, 0.5, 0.01);
}

// The real clock: the statements take their time. The pace counts from the machine's
// making, so the clock starts before it; a slow build must not shorten the rest.
TEST(Pace, RestsOnTheRealClock) {
  RunOptions options;
  options.pace = 4000;
  auto start = std::chrono::steady_clock::now();
  TestMachine t(options);
  RunStatements(t.machine, 400);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.09);
}

class PaceKeysHost : public host::Host {
 public:
  int TakePaceSteps() override { return std::exchange(steps, 0); }
  void ShowPace(double statements_per_second) override { shown.push_back(statements_per_second); }
  int steps = 0;
  std::vector<double> shown;
};

// Slower from full speed is the pace of a PC of the time; then halves and doubles, and
// past the fastest step full speed again. The host is told each time.
TEST(Pace, TheHostsKeysStepThePace) {
  auto owned = std::make_unique<PaceKeysHost>();
  PaceKeysHost* host = owned.get();
  Machine m(TestMachine::VirtualTime(), std::move(owned));
  struct Case {
    int steps;
    double pace;
  };
  const Case cases[] = {{-1, 2000}, {-2, 500}, {1, 1000}, {-20, 1}, {1, 2}, {30, 0}};
  for (const Case& c : cases) {
    host->steps = c.steps;
    clock::SlowPoll(m);
    EXPECT_EQ(m.pace.statements_per_second, c.pace) << c.steps;
    EXPECT_EQ(host->shown.back(), c.pace) << c.steps;
  }
}

}  // namespace
}  // namespace platform
