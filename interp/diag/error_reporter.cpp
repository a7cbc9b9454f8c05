// Reporting an error: the message, the line it happened on, and the prompt that
// asks the user what to do. The command-line modes decide first: silent ends the
// run, ignore-all goes on, and the development environment gets error.dat.
#include "interp/diag/error_reporter.h"

#include <string>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/executor.h"
#include "interp/core/interpreter.h"
#include "interp/core/startup.h"
#include "interp/diag/end_of_run.h"
#include "interp/diag/ide_files.h"
#include "interp/diag/immediate_mode.h"
#include "interp/media/display.h"
#include "interp/media/sound.h"
#include "platform/dumps.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace interp {
namespace {

constexpr int kColourListing = 14;
constexpr int kColourOffendingLine = 15;
constexpr int kColourText = 7;
constexpr int kColourHelp = 9;

// Zero entries are free slots, so the second test keeps an error number 0 from matching one of
// them.
bool IsIgnored(const Interpreter& in, int number) {
  for (int e : in.errors.ignore_list) {
    if (e == number && e != 0) return true;
  }
  return false;
}

// A full list has no room: the choice then only goes on past this error.
void IgnoreFromNowOn(Interpreter& in, int number) {
  // Takes the first free slot. The prompt is reached only for a number not yet in the list, so no
  // number is entered twice.
  for (int& e : in.errors.ignore_list) {
    if (e == 0) {
      e = number;
      return;
    }
  }
}

void ShowLinesAround(Interpreter& in) {
  ClearTextScreen(in);
  SetTextColours(in, kColourListing, 0);
  SayText(in, "Displaying the lines of code around it, minus comments, empty lines, and all", 1);
  SayText(in, "indentations removed. The offending line is hilighted in white:", 1);
  SayText(in, "", 1);
  int last = std::max(LineStore::kMinimumEntries, in.lines.LastEntry());
  for (int k = in.current_line - 4; k <= in.current_line + 4; ++k) {
    if (k == in.current_line) {
      SetTextColours(in, kColourOffendingLine, 0);
    } else if (k >= 1 && k <= last) {
      SetTextColours(in, kColourText, 0);
    } else {
      continue;
    }
    SayText(in, in.lines.At(k), 1);
  }
  SayText(in, "", 1);
  SayText(in, "", 1);
  SetTextColours(in, kColourListing, 0);
}

// Waits for a key so the message can be read before the return to text mode, and marks the closing
// wait as done. It ends by the exception EndInterpreter throws, so it never returns to the prompt.
[[noreturn]] void Abort(Interpreter& in) {
  SayText(in, "QMARK: Program execution halted, returning to OS", 1);
  platform::keyboard::WaitKeyOrEnd(in.machine);
  in.machine.closing_wait_done = true;
  platform::dumps::WriteFinalDumps(in.machine);
  ReturnToTextMode(in);
  EndInterpreter(in, platform::kExitError);
}

// A bound program is not offered Help. Immediate mode says that Abort exits.
std::string_view Prompt(const Interpreter& in) {
  if (in.settings.bound_program_mode) return "Abort, Ignore, More options: ";
  if (in.settings.immediate_mode_flag) return "Abort (exit), Ignore, More options, Help:  ";
  return "Abort, Ignore, More options, Help:  ";
}

// Returns when the user chose to go on.
void AskWhatToDo(Interpreter& in, int number) {
  const bool immediate = in.settings.immediate_mode_flag != 0;
  // Asks again after "More options", after the listing and after a key that is no choice; a choice
  // to go on returns to the statement that reported the error.
  for (;;) {
    SayText(in, Prompt(in), 1);
    platform::video::SetCursorVisible(in.machine, true);
    uint16_t key = platform::keyboard::WaitKeyOrEnd(in.machine);
    // Upper-casing the key lets "a" and "A" choose the same.
    switch (common::UpperCaseByte(platform::keyboard::Ascii(key))) {
      case 'A':
        Abort(in);
      case 'I':
        SayText(in, "Error ignored, resuming next line...", 0);
        return;
      case 'M':
        SayText(in, immediate ? "ignoRe all ..." : "immEdiate, ignoRe all, View offending line ...",
                1);
        break;
      case 'E':
        ImmediateMode(in);
      case 'R':
        // Later reports of this number print their message with " (ignored) " and go on without
        // asking.
        IgnoreFromNowOn(in, number);
        return;
      case 'V':
        // The listing is left out in immediate mode and for a bound program; the key then only
        // brings the prompt back.
        if (!immediate && !in.settings.bound_program_mode) ShowLinesAround(in);
        break;
      case 'H':
        SayText(in, "", 1);
        SayText(in, "", 1);
        SetTextColours(in, kColourHelp, 0);
        ClearTextScreen(in);
        SayText(in, "", 1);
        SayText(in, "", 1);
        return;
      case 'D':
        ExecuteStatement(in, "D");
        return;
      default:
        break;
    }
  }
}

}  // namespace

// The order of the tests decides which mode wins: silent ends the run before anything is written,
// and ignore-all returns before a check or the development environment is considered. Since it can
// return, a caller must be ready to go on after the error, usually by leaving its statement.
void ReportError(Interpreter& in, int number, int line) {
  if (in.settings.silent_mode) EndInterpreter(in, platform::kExitError);
  if (in.settings.ignore_all_errors) return;
  // A check runs nothing, so it asks nothing: the loader's error ends it.
  if (in.warnings.checking) {
    SayText(in,
            std::string(ErrorMessage(number)) +
                "around code section:" + common::NumberText(float(line)),
            1);
    EndInterpreter(in, platform::kExitError);
  }
  // The development environment gets the variables and the error in files, and the run ends
  // without a prompt.
  if (in.settings.ide_mode) {
    WriteVariableSwapFile(in);
    WriteErrorFile(in, number, line);
    EndInterpreter(in, platform::kExitError);
  }
  // The message leaves its line open, so that " (ignored) " or the code section can follow on the
  // same line.
  SayText(in, ErrorMessage(number), 0);
  if (IsIgnored(in, number)) {
    SayText(in, " (ignored) ", 1);
    return;
  }
  if (in.settings.immediate_mode_flag) {
    SayText(in, "", 1);
  } else {
    SayText(in, "around code section:" + common::NumberText(float(line)), 1);
  }
  AskWhatToDo(in, number);
}

// Consults neither the modes nor the ignore list and offers no choice, unlike ReportError. The
// line it names is the main program's current line, since callers pass none.
void FatalError(Interpreter& in, std::string_view message) {
  Tone(in, 600, 1);
  SayText(in, "QMARK: Fatal Error: " + std::string(message), 1);
  SayText(in,
          "Line of reference may be" + common::PrintedNumberText(float(in.current_line)) +
              ". Cannot continue.",
          1);
  EndInterpreter(in, platform::kExitError);
}

// Takes the line from current_line, so the caller only supplies the words that name the fault.
void IllegalFunctionCall(Interpreter& in, std::string_view what) {
  SayText(in,
          "QMARK: Illegal function call in line " + std::to_string(in.current_line) + ": " +
              std::string(what),
          1);
  EndInterpreter(in, platform::kExitError);
}

void FileFault(Interpreter& in, std::string_view what) {
  SayText(in,
          "QMARK: File error in line " + std::to_string(in.current_line) + ": " + std::string(what),
          1);
  EndInterpreter(in, platform::kExitError);
}

// Output may have stopped in the middle of a line, so a new one is started before the message.
void LoadRefusal(Interpreter& in, std::string_view message) {
  StartOwnLine(in);
  SayText(in, message, 1);
  EndInterpreter(in, platform::kExitError);
}

}  // namespace interp
