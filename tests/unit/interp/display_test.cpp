#include "interp/media/display.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/process_end.h"
#include "tests/unit/interp/world.h"

namespace interp {
namespace {

// A text of many lines scrolls the screen once a line: the checks hear it between
// the lines, so a run's timeout or Ctrl+Break need not wait for its end.
TEST(Display, ALongTextOfLinesComesToTheChecks) {
  testing::World w;
  w.pc.machine.clock.statement_budget = 10;
  try {
    SayText(w.in, std::string(100000, '\r'), 1);
    FAIL() << "the text was shown whole without a check";
  } catch (const platform::ProcessEnd& end) {
    EXPECT_EQ(end.status, platform::kExitTimeout);
  }
}

}  // namespace
}  // namespace interp
