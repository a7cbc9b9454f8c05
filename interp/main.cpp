// qmark: the Quillmark interpreter. Host options first, then the DOS command tail; or
// `--bind` to write a bound program. A bound program (this file with a program appended)
// runs that program.
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "interp/core/bind.h"
#include "interp/core/startup.h"
#include "platform/bound_file.h"
#include "platform/process_end.h"
#include "platform/program_main.h"

int main(int argc, char** argv) {
  const platform::bound::Layout& own = platform::bound::OwnLayout();
  if (!own.problem.empty()) {
    host::Diagnostic(own.problem);
    return platform::kExitError;
  }
  platform::bound::UseOwnWindowModule();
  if (argc > 1 && std::string_view(argv[1]) == "--bind") {
    return interp::BindCommand(std::vector<std::string>(argv + 2, argv + argc));
  }
  return platform::ProgramMain(argc, argv, {"qmark", "qmark (Quillmark) 1.0", interp::RunQmark});
}
