// The evaluators' targets: one expression text, evaluated by a fresh interpreter.
#pragma once

#include <string_view>

namespace interp {
struct Interpreter;
}

namespace fuzz {

// Evaluates `text` with `evaluate` in a fresh interpreter whose array stack is made,
// that knows a few variables and arrays of every kind (so that names find values),
// and that ignores every error, as a program run with /R does.
void Evaluate(std::string_view text, void (*evaluate)(interp::Interpreter&, std::string_view));

}  // namespace fuzz
