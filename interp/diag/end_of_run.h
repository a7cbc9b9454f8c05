// The close of every normal run.
#pragma once

#include "platform/process_end.h"

namespace interp {

struct Interpreter;

[[noreturn]] void EndOfRun(Interpreter& in);
// The same close, for a program that ran to its end: it returns, and the run ends as
// its callers return, without unwinding.
void CloseRun(Interpreter& in);

// Ends the interpreter at once with `status` (the screen is given back on the way).
[[noreturn]] void EndInterpreter(Interpreter& in, int status);

}  // namespace interp
