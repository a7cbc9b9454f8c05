// EvaluateCondition on the fuzz bytes as the condition text.
#include "interp/expr/conditions.h"

#include <cstddef>
#include <cstdint>

#include "fuzz/support/evaluator.h"
#include "fuzz/support/harness.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SetUp(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The lambda captures nothing, which is what lets it convert to the plain function pointer
  // Evaluate takes; anything it needs must arrive through its two parameters.
  fuzz::Evaluate(fuzz::Text(data, size), [](interp::Interpreter& in, std::string_view text) {
    interp::EvaluateCondition(in, text);
  });
  return 0;
}
