// Start-up: the command line, the switches, the title and help pages, and the
// load-and-run sequence.
#pragma once

#include <string>
#include <string_view>

namespace platform {
struct Machine;
}

namespace interp {

struct Interpreter;

// Runs QMARK on `machine` with the DOS command tail. It returns when the program has
// run to its end and the run is closed (exit status 0); every other end is a
// ProcessEnd.
void RunQmark(platform::Machine& machine, std::string_view command_tail);

// The load-and-run sequence (also the target of LAUNCH); returns when the program
// has run to its end and the run is closed.
void LoadAndRun(Interpreter& in, std::string name);

// LAUNCH abandons every block it is in by unwinding to the top.
struct LaunchRequest {
  std::string name;
};

}  // namespace interp
