// qmark: the Quillmark interpreter. Host options first, then the DOS command tail.
#include "interp/core/startup.h"
#include "platform/program_main.h"

int main(int argc, char** argv) {
  return platform::ProgramMain(argc, argv, {"qmark", "qmark (Quillmark) 1.0", interp::RunQmark});
}
