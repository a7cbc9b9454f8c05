// qmark: the Quillmark interpreter. Host options first, then the DOS command tail.
#include <cstdio>
#include <string>
#include <vector>

#include "interp/core/startup.h"
#include "platform/dumps.h"
#include "platform/machine.h"
#include "platform/process_end.h"
#include "platform/run_options.h"
#include "platform/speaker.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  platform::ParsedCommandLine parsed = platform::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return platform::kExitBadOption;
  }
  if (parsed.options.help) {
    std::fputs(platform::HostOptionsHelp("qmark").c_str(), stdout);
    return platform::kExitNormal;
  }
  if (parsed.options.version) {
    std::puts("qmark (Quillmark) 1.0");
    return platform::kExitNormal;
  }
  host::HostSettings settings;
  settings.display = parsed.options.display;
  settings.scaling = parsed.options.scaling == "integer"   ? host::Scaling::Integer
                     : parsed.options.scaling == "stretch" ? host::Scaling::Stretch
                                                           : host::Scaling::Aspect;
  std::string error;
  platform::Machine machine(parsed.options, host::MakeHost(settings), &error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return platform::kExitBadOption;
  }
  machine.input.recording = !parsed.options.record.empty();
  int status = platform::kExitNormal;
  try {
    interp::RunQmark(machine, parsed.tail);
  } catch (const platform::ProcessEnd& end) {
    status = end.status;
  }
  platform::speaker::StopAll(machine);  // a tone machine code left on ends with the run
  platform::dumps::WriteFinalDumps(machine);
  if (!parsed.options.wav.empty()) platform::speaker::WriteWav(machine, parsed.options.wav);
  if (machine.input.recording) platform::input::WriteRecord(machine, parsed.options.record);
  // A run that ended on a message of its own (not on its closing prompt) stays readable.
  if (!machine.closing_wait_done && status != platform::kExitTimeout && !machine.host->QuitRequested()) {
    machine.host->ShowLastScreen(platform::ViewOf(machine));
  }
  return status;
}
