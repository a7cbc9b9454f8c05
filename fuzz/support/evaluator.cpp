/*
 * Runs one evaluator callback on a text, against an interpreter built and seeded with variables
 * and arrays for that call alone; a ProcessEnd thrown while seeding or evaluating just ends the
 * call.
 */
#include "fuzz/support/evaluator.h"

#include "fuzz/support/harness.h"
#include "interp/core/interpreter.h"
#include "interp/expr/array_stack.h"
#include "interp/expr/variable_store.h"
#include "platform/process_end.h"

namespace fuzz {

void Evaluate(std::string_view text, void (*evaluate)(interp::Interpreter&, std::string_view)) {
  // Declared first so that it is destroyed last: the interpreter and the PC are gone before ~Run
  // restores the folder and the SIGINT handler.
  Run run;
  Pc pc;
  interp::Interpreter in(pc.machine);
  in.settings.ignore_all_errors = 1;
  try {
    interp::InitArrayStack(in);
    for (const char* name : {"A", "B", "X", "Y", "N", "COUNT"})
      interp::SetNumericVariable(in, name, 7);
    interp::SetStringVariable(in, "A$", "hello");
    interp::SetStringVariable(in, "B$", "Quillmark 1.0");
    interp::SetStringVariable(in, "E$", "");
    interp::DeclareArray(in, "GRID", 4, 3);
    interp::DeclareArray(in, "ROW", 10, 0);
    interp::SetNumericVariable(in, "GRID(2, 3)", 5);
    evaluate(in, text);
  } catch (const platform::ProcessEnd&) {
  }
}

}  // namespace fuzz
