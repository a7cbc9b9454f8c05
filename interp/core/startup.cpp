// Start-up: the command line and its switches, the title and help pages, and the
// load-and-run sequence that LAUNCH enters again.
#include "interp/core/startup.h"

#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "common/graphics_kit.h"
#include "host/host.h"
#include "interp/core/executor.h"
#include "interp/core/interpreter.h"
#include "interp/core/loader.h"
#include "interp/diag/end_of_run.h"
#include "interp/diag/immediate_mode.h"
#include "interp/diag/program_check.h"
#include "interp/expr/array_stack.h"
#include "interp/media/display.h"
#include "platform/bound_file.h"
#include "platform/keyboard.h"
#include "platform/program_text.h"
#include "platform/random.h"

namespace interp {
namespace {

constexpr int kBright = 15;
constexpr int kNormal = 7;

void Say(Interpreter& in, std::string_view text, int colour = kNormal) {
  SetTextColours(in, colour, 0);
  SayText(in, text, 1);
}

void ShowTitle(Interpreter& in) {
  Say(in, "Quillmark v1.0 WIDE BETA 4", kBright);
  Say(in, "A programming system for beginners, for the PC's text and VGA screens");
  Say(in, "Made anew for today's machines by the Quillmark developers");
  Say(in, "");
}

void ShowUsage(Interpreter& in) {
  Say(in, "No command line parameters passed");
  Say(in, "");
  Say(in, "Usage:");
  SetTextColours(in, kBright, 0);
  SayText(in, "QMARK", 0);
  Say(in, " [file.qm] [/I] [/T] [/R] [/S] [/NOARRAY]");
  Say(in, "");
}

[[noreturn]] void ShowSwitchHelp(Interpreter& in) {
  for (std::string_view line :
       {"Where [FILE] is the name of the file to execute", "",
        "The /I parameter tells Quillmark to launch into Immediate mode",
        "  where you can give Quillmark commands interactively.", "",
        "/T will launch Quillmark in TRACE mode, you will see what",
        "  line numbers are being executed as they're executed", "",
        "/R will make Quillmark automatically ignore all errors, the",
        "  equivelent of hitting IGNORE ALL when an error message comes up.", "",
        "/S launches Quillmark is SILENT mode, making it so Quillmark",
        "  never gives any messages to the user (error, copyright, etc)"}) {
    Say(in, line);
  }
  Say(in, "<Enter>", kBright);
  platform::keyboard::WaitKey(in.machine);  // input at its end counts as the key
  for (std::string_view line :
       {"", "/NOARRAY will tell Quillmark to skip the allocation of the array",
        "  stack. Useful for low-memory situations. WARNING: do not attempt",
        "  to use arrays in your program with this switch passed!", "",
        "/CFF will cause QMARK to read the command line from the file",
        "   COMMAND.TMP in the current directory."}) {
    Say(in, line);
  }
  EndInterpreter(in, platform::kExitNormal);
}

[[noreturn]] void ShowIdeNote(Interpreter& in) {
  Say(in, "");
  Say(in, "NOTE: its recommended that you let IDE call this instead");
  Say(in, "      of using it from the commandline, type IDE to start");
  Say(in, "      the IDE.");
  Say(in, "");
  EndInterpreter(in, platform::kExitNormal);
}

// The first line of command.tmp, in its own letter case.
std::string ReadCommandFile(Interpreter& in) {
  platform::dos::File f;
  std::string line;
  if (!f.OpenRead("command.tmp") || !f.ReadLine(line)) {
    Say(in, "QMARK: Cannot read the command line from COMMAND.TMP. Aborting.");
    EndInterpreter(in, platform::kExitError);
  }
  return line;
}

void RemoveAll(std::string& text, std::string_view what) {
  for (std::size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
}

bool Holds(const std::string& text, std::string_view upper_switch) {
  return common::UpperCase(text).find(upper_switch) != std::string::npos;
}

// The first occurrence, found without regard to letter case, becomes two blanks.
void BlankFirst(std::string& text, std::string_view upper_switch) {
  std::size_t at = common::UpperCase(text).find(upper_switch);
  if (at != std::string::npos) text.replace(at, upper_switch.size(), "  ");
}

// Applies the switches to the settings; what remains is the program file name.
std::string ApplySwitches(Interpreter& in, std::string text) {
  Settings& s = in.settings;
  RemoveAll(text, "/?");
  RemoveAll(text, "/NOARRAY");
  s.ide_mode = text.size() >= 5 && text.substr(text.size() - 5) == "/1IDE";
  if (s.ide_mode) RemoveAll(text, "/1IDE");
  if (Holds(text, "/S")) {
    RemoveAll(text, "/S");
    s.silent_mode = 1;
  }
  if (Holds(text, "/I")) {
    if (Holds(text, "/R")) s.ignore_all_errors = 1;
    ImmediateMode(in);
  }
  if (Holds(text, "/R")) {
    s.ignore_all_errors = 1;
    BlankFirst(text, "/R");
    text = std::string(common::TrimLeft(text));
  }
  if (Holds(text, "/T")) {
    s.trace_mode = 1;
    in.quick_above = Interpreter::kEveryStatement;
    BlankFirst(text, "/T");
    text = std::string(common::Trim(text));
  }
  return std::string(common::Trim(text));
}

// What comes before the program is known: the traps, the font and the random seed.
void StartUp(Interpreter& in) {
  platform::Machine& m = in.machine;
  platform::keyboard::InstallBreakSignal();
  m.on_break = [&in] { EndOfRun(in); };
  common::LoadRomFont(m, in.kit);
  platform::random::Seed(m, uint64_t(platform::clock::SecondsSinceMidnight(m) * 1000.0));
}

// The command line, its title and pages; returns the program file name.
std::string ReadCommandLine(Interpreter& in, std::string_view tail) {
  in.settings.command_tail = std::string(common::TrimLeft(tail));
  std::string text = common::UpperCase(in.settings.command_tail);
  if (text == "/CFF") text = ReadCommandFile(in);
  std::string upper = common::UpperCase(text);
  if (upper.find("/S") == std::string::npos) ShowTitle(in);
  if (upper.find("/NOARRAY") == std::string::npos) InitArrayStack(in);
  if (text.empty()) ShowUsage(in);
  if (text.find("/?") != std::string::npos) ShowSwitchHelp(in);
  Say(in, "Type QMARK /? for command help");
  if (text.empty()) ShowIdeNote(in);
  return ApplySwitches(in, text);
}

// Host options written after the program's name reach the system as part of the name:
// when that name is not found, say where they belong.
void HintHostOptions(const Interpreter& in, std::string_view name) {
  std::string misplaced;
  std::string_view tail = in.settings.command_tail;
  for (std::size_t end = 0, start; (start = tail.find_first_not_of(' ', end)) != tail.npos;) {
    end = std::min(tail.find(' ', start), tail.size());
    std::string_view word = tail.substr(start, end - start);
    if (!word.starts_with("--") || name.find(common::UpperCase(word)) == name.npos) continue;
    misplaced += (misplaced.empty() ? "" : " ") + std::string(word);
  }
  if (misplaced.empty()) return;
  host::Diagnostic("host options go before the program's name: put " + misplaced +
                   " in front of it");
}

void ClearProgram(Interpreter& in) {
  in.current_line = 0;
  in.lines = LineStore{};  // nothing of an earlier program stays in the store
  in.line_plans = LinePlans{};
}

// Both ways to a program, its file and a bound copy, load its text the same way.
void ProcessAndRun(Interpreter& in, std::vector<std::string> program_lines) {
  LoadProgram(in, std::move(program_lines));
  if (!in.settings.bound_program_mode) SayText(in, "Done!", 1);
  RunProgram(in);
  CloseRun(in);
}

// A bound program runs without command line, title or messages; LAUNCH from it loads
// a program file as usual.
void RunBoundProgram(Interpreter& in, const platform::bound::BoundFile& file) {
  in.settings.bound_program_mode = 1;
  InitArrayStack(in);
  ClearProgram(in);
  ProcessAndRun(in, ReadBoundProgram(file));
}

}  // namespace

void LoadAndRun(Interpreter& in, std::string name) {
  ClearProgram(in);
  auto lines = ReadProgramFile(name);
  if (!lines) {
    HintHostOptions(in, name);
    FatalError(in, "Input file not found (" + name + "). Aborting.");
  }
  in.data_file.Close();
  in.data_file_mode = DataFileMode::Closed;
  SayText(in, "Reading file, tokenizing, and processing...", 0);
  ProcessAndRun(in, std::move(*lines));
}

void RunQmark(platform::Machine& machine, std::string_view command_tail) {
  Interpreter in(machine);
  in.warnings.enabled = machine.options.warn;
  if (machine.options.check) CheckProgram(in, command_tail);
  // The break handler refers to this run's record, which unwinding ends.
  struct ForgetHandler {
    platform::Machine& m;
    ~ForgetHandler() { m.on_break = nullptr; }
  } forget{machine};
  std::string name;
  // Immediate mode, entered from the start-up, and a bound program may launch a program.
  try {
    StartUp(in);
    if (const platform::bound::BoundFile* bound = platform::bound::OwnBoundFile()) {
      return RunBoundProgram(in, *bound);
    }
    name = ReadCommandLine(in, command_tail);
  } catch (LaunchRequest& request) {
    name = std::move(request.name);
  }
  for (;;) {
    try {
      return LoadAndRun(in, name);
    } catch (LaunchRequest& request) {
      name = std::move(request.name);
    }
  }
}

}  // namespace interp
