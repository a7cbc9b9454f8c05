/*
 * Evaluates condition texts against variables set in a fresh World and compares the result with an
 * exact number, 1 for true and 0 for false. One table covers precedence, operator spellings, text
 * order and the rough "~" comparison, whose numeric helper is also called directly. A second test
 * runs an overlong chain under a tiny statement budget and expects a timeout.
 */
#include "interp/expr/conditions.h"

#include <gtest/gtest.h>

#include <string>

#include "interp/expr/variable_store.h"
#include "platform/process_end.h"
#include "tests/unit/interp/world.h"

namespace interp {
namespace {

TEST(Conditions, ComparesNumbersAndTexts) {
  testing::World w;
  SetNumericVariable(w.in, "A", 1);
  SetNumericVariable(w.in, "B", 2);
  SetNumericVariable(w.in, "C", 0);
  SetNumericVariable(w.in, "X", 5);
  SetStringVariable(w.in, "S$", "yes");
  struct Case {
    const char* condition;
    float value;
  };
  // The first row shows that AND binds tighter than OR: grouped from the left, (A = 1 OR B = 2)
  // AND C = 3 would give 0.
  const Case cases[] = {
      {"A = 1 OR B = 2 AND C = 3", 1},
      {"A = 0 OR B = 2 AND C = 3", 0},
      {"A = 0 or B = 2 and C = 0", 1},
      {"A = 1 BUT B = 2", 1},
      {"A = 1 BUT B = 3", 0},
      {"X >= 5", 1},
      {"X => 5", 1},
      {"X <= 5", 1},
      {"X =< 4", 0},
      {"X < 5", 0},
      {"X > 4", 1},
      {"A <> 5", 0},  // A < (0 > 5)
      {"X", 1},
      {"C", 0},
      {"S$", 1},
      {"NONE$", 0},
      {"S$ = \"yes\"", 1},
      {"\"a\" < \"b\"", 1},
      {"\"ab\" < \"abc\"", 1},
      {"\"B\" < \"a\"", 1},
      {"\"yes\" ~ \"YES!\"", 1},
      {"\"YES!\" ~ \"yes\"", 0},
      {"3.4 ~ 3.9", 1},
      {"2.6 ~ 3.4", 1},
      {"2.4 ~ 3.4", 0},
      {"\"a=b\" = \"x\"", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EvaluateCondition(w.in, c.condition), c.value) << c.condition;
  // At this size a gap of one still counts as roughly equal and a gap of two does not, while the
  // small pair 2.4 and 3.4 in the table fails with a gap of one.
  EXPECT_EQ(RoughlyEqualNumbers(40000, 40001), 1);
  EXPECT_EQ(RoughlyEqualNumbers(40000, 40002), 0);
  EXPECT_EQ(RoughlyEqualNumbers(-40000, -40000.4f), 1);
}

// A chain of comparisons nests a condition in each: every level scans the rest of
// the text, and the checks hear the scan, so a run's timeout need not wait for it.
TEST(Conditions, ALongChainOfComparisonsComesToTheChecks) {
  testing::World w;
  w.pc.machine.clock.statement_budget = 10;
  std::string chain;
  for (int i = 0; i < 100000; ++i) chain += "A=";
  try {
    EvaluateCondition(w.in, chain + "A");
    FAIL() << "the chain was compiled without a check";
  } catch (const platform::ProcessEnd& end) {
    EXPECT_EQ(end.status, platform::kExitTimeout);
  }
}

}  // namespace
}  // namespace interp
