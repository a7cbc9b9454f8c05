// A clean interpreter on a virtual PC with virtual time, for the scanner tests.
#pragma once

#include "interp/core/interpreter.h"
#include "interp/expr/array_stack.h"
#include "tests/unit/platform/test_machine.h"

namespace interp::testing {

struct World {
  World() { InitArrayStack(in); }
  platform::testing::TestMachine pc;
  Interpreter in{pc.machine};
};

}  // namespace interp::testing
