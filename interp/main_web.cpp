// qmark in the browser build (and under node): as main.cpp, and then the exit made
// explicit. When the run ends after a wait that gave the page its time, main was
// resumed by Asyncify and what it returns reaches no one; the forced exit hands the
// status to the page (or to node) all the same.
#include <emscripten.h>

#include "interp/core/startup.h"
#include "platform/program_main.h"

int main(int argc, char** argv) {
  int status =
      platform::ProgramMain(argc, argv, {"qmark", "qmark (Quillmark) 1.0", interp::RunQmark});
  emscripten_force_exit(status);
  return status;
}
