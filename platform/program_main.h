// What both programs do around their run: the host options, the virtual PC and its
// host, and, however the run ends, the dumps, the sound files and the exit status.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

struct Machine;

struct ProgramInfo {
  const char* name;     // "qmark" or "qmred", as --help names it
  const char* version;  // the --version line
  // Runs the program on the machine with the DOS command tail; returns only by ProcessEnd.
  std::function<void(Machine&, std::string_view)> run;
};

// The whole of main(): parses the host options (exit status 2 for a wrong one), makes
// the machine, runs the program and returns the status its run ended with.
int ProgramMain(int argc, char** argv, const ProgramInfo& program);

}  // namespace platform
