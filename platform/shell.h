// The command interpreter: a program's SAY ... TO DOS runs a command line in the
// host's shell and waits for it.
#pragma once

#include <string_view>

namespace platform {

struct Machine;

namespace shell {

// Runs `command_cp437` with /bin/sh -c, the display handed over meanwhile.
// Returns the command's exit status (-1 when the shell could not be started, or may
// not be: see dos::ConfineTo).
int Run(Machine& m, std::string_view command_cp437);

}  // namespace shell
}  // namespace platform
