// qmark --bind PROG.QM [-o OUTPUT]: one executable file that runs the program, with the
// resource file it names and the window module inside it.
#pragma once

#include <string>
#include <vector>

namespace interp {

// The arguments after "--bind"; prints what it wrote (or why not) and returns the exit
// status: 0 written, 1 refused (the program does not load, a file cannot be read or
// written), 2 arguments that are wrong.
int BindCommand(const std::vector<std::string>& args);

}  // namespace interp
