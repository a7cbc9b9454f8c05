#include "platform/program_main.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dumps.h"
#include "platform/machine.h"
#include "platform/process_end.h"
#include "platform/run_options.h"
#include "platform/speaker.h"

namespace platform {
namespace {

host::HostSettings SettingsOf(const RunOptions& options) {
  host::HostSettings settings;
  // A check runs nothing: no window or terminal screen is opened for it.
  settings.display = options.check ? host::Display::Plain : options.display;
  settings.scaling = options.scaling == "integer"   ? host::Scaling::Integer
                     : options.scaling == "stretch" ? host::Scaling::Stretch
                                                    : host::Scaling::Aspect;
  return settings;
}

// Everything the options ask to be written at the end of the run, each whatever
// became of the others.
void WriteOutputs(Machine& m) {
  const RunOptions& o = m.options;
  dumps::WriteFinalDumps(m);
  if (!o.wav.empty()) dumps::WriteOutput(m, "sound file", o.wav, speaker::WavOf(m));
  if (m.input.recording) dumps::WriteOutput(m, "record", o.record, m.input.recorded);
  speaker::CloseSoundLog(m);
}

// The interpreter's own options: unknown to the editor, and a check needs a program.
std::string MisusedOption(const ParsedCommandLine& parsed, const ProgramInfo& program) {
  const RunOptions& o = parsed.options;
  if (std::string_view(program.name) != "qmark") {
    if (o.warn) return "unknown option '--warn'";
    if (o.check) return "unknown option '--check'";
    return {};
  }
  if (o.check && parsed.tail.empty()) return "--check needs a program file (qmark --check PROG.QM)";
  return {};
}

}  // namespace

int ProgramMain(int argc, char** argv, const ProgramInfo& program) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return kExitBadOption;
  }
  std::string misuse = MisusedOption(parsed, program);
  if (!misuse.empty()) {
    host::Diagnostic(misuse);
    return kExitBadOption;
  }
  if (parsed.options.help) {
    std::fputs(HostOptionsHelp(program.name).c_str(), stdout);
    return kExitNormal;
  }
  if (parsed.options.version) {
    std::puts(program.version);
    return kExitNormal;
  }
  std::string error;
  Machine machine(parsed.options, host::MakeHost(SettingsOf(parsed.options)), &error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kExitBadOption;
  }
  machine.input.recording = !parsed.options.record.empty();
  int status = kExitNormal;
  try {
    program.run(machine, parsed.tail);
  } catch (const ProcessEnd& end) {
    status = end.status;
  }
  speaker::StopAll(machine);  // a tone machine code left on ends with the run
  WriteOutputs(machine);
  // A file asked for and not written is a failure of the run; other failures keep
  // their own status.
  if (status == kExitNormal && machine.output_lost) status = kExitError;
  if (status == kExitInputEnded) {
    host::Diagnostic("input ran out while the program waited for a key");
  }
  // A run that ended on a message of its own (not on its closing prompt) stays readable.
  if (!machine.closing_wait_done && status != kExitTimeout && !machine.host->QuitRequested()) {
    machine.host->ShowLastScreen(ViewOf(machine));
  }
  return status;
}

}  // namespace platform
