/*
 * Turns the argument list into RunOptions, a DOS command tail and an error text, and builds the
 * --help text. ParseCommandLine hands the leading "--" arguments to ApplyOption, which looks the
 * name up in the flag and file tables and then tries display, timeout, pace and scaling, whose
 * values need checks of their own. An empty complaint means success; the first real one ends the
 * parsing, so the tail is still empty then. The arguments after the options pass through
 * TailArgument one at a time and are joined into the tail.
 */
#include "platform/run_options.h"

#include <charconv>
#include <cmath>

#include "platform/charset.h"
#include "platform/decimal_number.h"
#include "platform/dos.h"
#include "platform/pace.h"

namespace platform {
namespace {

// An option that takes no value. `field` is a pointer to member, so one loop can set whichever
// bool the matching row names.
struct FlagOption {
  std::string_view name;
  bool RunOptions::*field;
};

struct FileOption {
  std::string_view name;
  std::string RunOptions::*field;
};

// --warn and --check are accepted here for both programs; ProgramMain refuses them afterwards
// unless the program is qmark.
constexpr FlagOption kFlagOptions[] = {
    {"virtual-time", &RunOptions::virtual_time},
    {"help", &RunOptions::help},
    {"version", &RunOptions::version},
    {"warn", &RunOptions::warn},
    {"check", &RunOptions::check},
};

// A new row is enough for the parsing, but the help text is written by hand and needs its own
// line.
const FileOption kFileOptions[] = {
    {"keys", &RunOptions::keys_file},
    {"screen-dump", &RunOptions::screen_dump},
    {"screen-raw", &RunOptions::screen_raw},
    {"vga-dump", &RunOptions::vga_dump},
    {"screenshot", &RunOptions::screenshot},
    {"sound-log", &RunOptions::sound_log},
    {"wav", &RunOptions::wav},
    {"record", &RunOptions::record},
};

struct DisplayName {
  std::string_view name;
  host::Display display;
};

constexpr DisplayName kDisplays[] = {
    {"auto", host::Display::Auto},         {"window", host::Display::Window},
    {"terminal", host::Display::Terminal}, {"plain", host::Display::Plain},
    {"headless", host::Display::Headless},
};

// The name is stored as text and turned into a host::Scaling in ProgramMain's SettingsOf, where a
// name it does not test for counts as aspect; a new one has to be added there too.
constexpr std::string_view kScalings[] = {"aspect", "integer", "stretch"};

std::string Complaint(std::string_view text) {
  return std::string(host::ProgramName()) + ": " + std::string(text);
}

bool SetDisplay(RunOptions& options, std::string_view value) {
  for (const DisplayName& d : kDisplays) {
    if (value != d.name) continue;
    options.display = d.display;
    return true;
  }
  return false;
}

// A positive, finite number, the whole value.
bool ReadPositive(std::string_view value, double& number) {
  auto [end, ec] = ReadDecimal(value.data(), value.data() + value.size(), number);
  // Comparing `end` with the end of the value refuses trailing text: "5s" stops at the "s" and
  // fails. `number` may already be changed when this returns false, which does no harm as the
  // caller then reports an error and the run does not start.
  if (value.empty() || ec != std::errc() || end != value.data() + value.size()) return false;
  return std::isfinite(number) && number > 0;
}

bool SetTimeout(RunOptions& options, std::string_view value) {
  return ReadPositive(value, options.timeout_seconds);
}

// --pace alone is the pace of a PC of the time.
bool SetPace(RunOptions& options, bool has_value, std::string_view value) {
  if (!has_value) {
    options.pace = pace::kDefault;
    return true;
  }
  // "--pace=" has a value, though an empty one, so it is refused here and does not fall back to
  // the default.
  return ReadPositive(value, options.pace) && options.pace <= 1e9;
}

bool SetScaling(RunOptions& options, std::string_view value) {
  for (std::string_view s : kScalings) {
    if (value != s) continue;
    options.scaling = std::string(value);
    return true;
  }
  return false;
}

// One `--name[=value]`; returns the complaint, empty when it is right.
std::string ApplyOption(RunOptions& options, std::string_view arg) {
  // The caller has checked for the leading "--". The split is at the first "=", so a value may
  // hold more of them: "--wav=a=b.wav" gives the name "wav" and the value "a=b.wav". Without "=",
  // `eq` is npos and the name is the whole body.
  std::string_view body = arg.substr(2);
  std::size_t eq = body.find('=');
  std::string_view name = body.substr(0, eq);
  bool has_value = eq != std::string_view::npos;
  std::string_view value = has_value ? body.substr(eq + 1) : std::string_view();
  std::string option = "--" + std::string(name);
  for (const FlagOption& flag : kFlagOptions) {
    if (name != flag.name) continue;
    if (has_value) return Complaint(option + " takes no value");
    options.*flag.field = true;
    return {};
  }
  for (const FileOption& file : kFileOptions) {
    if (name != file.name) continue;
    // "--wav" and "--wav=" are refused alike, so an empty field after parsing means the option was
    // not given; ProgramMain relies on that.
    if (value.empty()) return Complaint(option + " needs a file name (" + option + "=FILE)");
    options.*file.field = std::string(value);
    return {};
  }
  if (name == "display") {
    if (SetDisplay(options, value)) return {};
    return Complaint("--display must be auto, window, terminal, plain or headless");
  }
  if (name == "timeout") {
    if (SetTimeout(options, value)) return {};
    return Complaint("--timeout must be a positive number of seconds");
  }
  if (name == "pace") {
    if (SetPace(options, has_value, value)) return {};
    return Complaint("--pace must be a number of statements a second (--pace=2000)");
  }
  if (name == "scaling") {
    if (SetScaling(options, value)) return {};
    return Complaint("--scaling must be aspect, integer or stretch");
  }
  return Complaint("unknown option '" + option + "'");
}

// A host path in the tail would show its "/" to the program as switches; an existing
// file or directory therefore goes over in DOS form.
std::string TailArgument(const std::string& arg) {
  std::string cp437 = charset::Cp437FromUtf8(arg);
  dos::AddTypedSpelling(cp437);  // the program upper-cases the names it is given
  if (cp437.find('/') == std::string::npos) return cp437;
  // A switch such as "/I" stays as it is unless a file of that name exists. With progs/demo.QM on
  // disk, "progs/demo" becomes "progs\demo"; the ".QM" serves only for the lookup and is not
  // added.
  if (!dos::FindExisting(cp437) && !dos::FindExisting(cp437 + ".QM")) return cp437;
  for (char& c : cp437) {
    if (c == '/') c = '\\';
  }
  return cp437;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine parsed;
  std::size_t i = 0;
  for (; i < args.size() && args[i].starts_with("--"); ++i) {
    // A bare "--" ends the host options and is dropped, so a tail whose first argument starts with
    // "--" can still be passed on.
    if (args[i] == "--") {
      ++i;
      break;
    }
    parsed.error = ApplyOption(parsed.options, args[i]);
    if (!parsed.error.empty()) return parsed;
  }
  for (std::size_t first = i; i < args.size(); ++i) {
    if (i > first) parsed.tail += ' ';
    parsed.tail += TailArgument(args[i]);
  }
  return parsed;
}

// Any name but "qmred" gets the qmark text. The figures and mode names repeat pace::kDefault,
// kDisplays and kScalings by hand, so a change there must be made here as well.
std::string HostOptionsHelp(const std::string& program) {
  std::string usage =
      program == "qmred"
          ? "Usage: qmred [HOST OPTIONS] [FILENAME.QM]\n"
          : "Usage: qmark [HOST OPTIONS] [FILE.QM] [/I] [/T] [/R] [/S] [/NOARRAY] [/CFF] [/1IDE]\n";
  return usage +
         "\n"
         "Host options (before everything else):\n"
         "  --display=MODE        auto, window, terminal, plain or headless (default auto)\n"
         "  --keys=FILE           take keys and mouse moves from a keys script\n"
         "  --virtual-time        a repeatable clock, starting at 2000-01-01 12:00:00\n"
         "  --timeout=SECONDS     end the run after that many seconds (exit status 124)\n"
         "  --screen-dump=FILE    at the end, the text screen as 25 lines of UTF-8\n"
         "  --screen-raw=FILE     at the end, the 4000 bytes of text video memory\n"
         "  --vga-dump=FILE       at the end, the frame buffer and the colour registers\n"
         "  --screenshot=FILE     at the end, what the display shows, as PNG\n"
         "  --sound-log=FILE      every tone as a line: start, frequency, duration\n"
         "  --wav=FILE            what the speaker played, as a WAV file\n"
         "  --record=FILE         what was typed and clicked, as a keys script\n"
         "  --pace[=N]            at most N statements a second (default 2000, a PC of\n"
         "                        the time), for programs that wait with loops\n"
         "  --scaling=MODE        aspect, integer or stretch: how the window scales\n" +
         std::string(
             program == "qmred"
                 ? ""
                 : "  --warn                a line on standard error wherever the language's\n"
                   "                        rules do what a beginner rarely means\n"
                   "  --check               instead of a run: the warnings the program's text\n"
                   "                        shows (exit status 0 with none, 1 with some)\n") +
         "  --help                this text\n"
         "  --version             the version\n" +
         (program == "qmred"
              ? ""
              : "\n" + program + " /? shows the system's own help.\n" +
                    "qmark --bind PROG.QM [-o OUTPUT] writes PROG as one executable file.\n");
}

}  // namespace platform
