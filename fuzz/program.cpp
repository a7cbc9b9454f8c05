// A whole QMARK run, from the command line through the loader and the executor to the
// end of the run, on the fuzz bytes as the program file FUZZ.QM:
//   PROGRAM [NUL COMMAND-TAIL LF KEYS]
// Without the NUL part the tail is "FUZZ.QM /R" (every error ignored) and there is no
// input. After it, "$PROG" in the tail stands for FUZZ.QM and the rest is the input,
// as a keys script or key codes. The run's folder holds the golden cases' data files.
// An input of odd length runs under --warn, and one of length 2 modulo 8 is a --check
// of the program instead of a run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/harness.h"
#include "interp/core/startup.h"
#include "platform/process_end.h"

namespace {

std::string TailOf(std::string_view line) {
  std::string tail(line);
  for (std::size_t at; (at = tail.find("$PROG")) != std::string::npos;)
    tail.replace(at, 5, "FUZZ.QM");
  return tail;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SetUp(argc, argv,
              {{"tests/programs/draw/bad_picture.files/BAD.RES", "BAD.RES"},
               {"tests/programs/draw/bad_resource.files/NOTRES.RES", "NOTRES.RES"},
               {"tests/programs/draw/resource_items.files/three_items.res", "three_items.res"},
               {"tests/programs/sound/wav_resource.files/SOUNDS.RES", "SOUNDS.RES"},
               {"tests/programs/whole/scene.files/SCENE.RES", "SCENE.RES"},
               {"tests/programs/startup/command_file.files/command.tmp", "command.tmp"},
               {"tests/programs/statements/launch.files/NEXT.QM", "NEXT.QM"},
               {"tests/programs/statements/data_file_lines.files/mixed.txt", "mixed.txt"},
               {"tests/programs/whole/todo.files/TODO.TXT", "TODO.TXT"},
               {"tests/fixtures/few_colours.gif", "SKY.GIF"}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view bytes = fuzz::Text(data, size);
  std::size_t nul = bytes.find('\0');
  fuzz::Run run;
  fuzz::Pc pc;
  std::string tail = "FUZZ.QM /R";
  if (nul != std::string_view::npos) {
    std::string_view rest = bytes.substr(nul + 1);
    std::size_t line_end = rest.find('\n');
    tail = TailOf(rest.substr(0, line_end));
    fuzz::GiveKeys(pc.machine,
                   fuzz::KeysFrom(line_end == std::string_view::npos ? std::string_view()
                                                                     : rest.substr(line_end + 1)));
  }
  pc.machine.options.warn = size % 2 == 1;
  pc.machine.options.check = size % 8 == 2;
  fuzz::Run::WriteFile("FUZZ.QM", bytes.substr(0, nul));
  try {
    interp::RunQmark(pc.machine, tail);
  } catch (const platform::ProcessEnd&) {
  }
  return 0;
}
