// qmark --check PROG.QM: the program is loaded as a run loads it, and the warnings
// its text shows are printed; nothing runs.
#pragma once

#include <string_view>

namespace interp {

struct Interpreter;

// Ends with status 0 when the text shows no warning, 1 when it shows some or the
// program cannot be read or loaded.
[[noreturn]] void CheckProgram(Interpreter& in, std::string_view name);

}  // namespace interp
