// Immediate mode: statements typed at the ": " prompt run at once.
#pragma once

namespace interp {

struct Interpreter;

// Never returns: the run ends when a statement ends it (END).
[[noreturn]] void ImmediateMode(Interpreter& in);

}  // namespace interp
