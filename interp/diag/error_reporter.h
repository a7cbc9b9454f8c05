// Numbered errors with their messages, the Abort/Ignore/More options prompt, and
// the fatal end of a run.
#pragma once

#include <array>
#include <string_view>

#include "interp/diag/error_numbers.h"

namespace interp {

struct Interpreter;

struct ErrorReporterState {
  std::array<int, 4> ignore_list{};  // error numbers the user chose to ignore
};

std::string_view ErrorMessage(int number);

// Reports error `number` for `line`. Returns when the user (or the mode) goes on;
// otherwise the run ends inside.
void ReportError(Interpreter& in, int number, int line);

// Beeps, prints the message and the line of reference, and ends the run (status 1).
[[noreturn]] void FatalError(Interpreter& in, std::string_view message);

// A fault no statement checks (an argument outside what an operation accepts, a file
// that cannot be used): one line that names it, and the run ends (status 1).
[[noreturn]] void IllegalFunctionCall(Interpreter& in, std::string_view what);
[[noreturn]] void FileFault(Interpreter& in, std::string_view what);

// A program the loader refuses: `message` on a line of its own, and the run ends
// (status 1) before the program runs.
[[noreturn]] void LoadRefusal(Interpreter& in, std::string_view message);

}  // namespace interp
