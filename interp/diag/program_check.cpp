#include "interp/diag/program_check.h"

#include <map>
#include <string>

#include "common/cp437.h"
#include "host/host.h"
#include "interp/core/executor.h"
#include "interp/core/interpreter.h"
#include "interp/core/loader.h"
#include "interp/diag/end_of_run.h"
#include "platform/charset.h"

namespace interp {
namespace {

// Every statement of the loaded program by the line it stood on: the main program's
// entries and the HOW TO bodies moved out of them.
std::map<int, std::string> StatementsByLine(const Interpreter& in) {
  std::map<int, std::string> lines;
  for (int i = 1; i <= in.lines.line_count; ++i) {
    if (!in.lines.At(i).empty()) lines[i] = in.lines.At(i);
  }
  for (int h = 1; h <= in.how_to.count; ++h) {
    const HowToTable::Subprogram& sub = in.how_to.subprograms[std::size_t(h)];
    for (int k = 1; k <= HowToTable::kBodyRows; ++k) {
      const std::string& row = sub.rows[std::size_t(k)];
      if (common::EqualsUpper(row, "LEARN")) break;
      if (!row.empty()) lines[sub.header_line + k] = row;
    }
  }
  return lines;
}

void CheckStatement(Interpreter& in, const std::string& statement) {
  for (const TrapNote& note : StatementTraps(statement)) NoteTrap(in, note);
  // Planning the texts the statement's scanners read notes what they see.
  PlanOperands(in, *StatementPlanOf(in, statement));
}

}  // namespace

void CheckProgram(Interpreter& in, std::string_view tail) {
  std::string name(common::Trim(tail));
  auto lines = ReadProgramFile(name);
  if (!lines) {
    host::Diagnostic("Input file not found (" + platform::charset::Utf8FromCp437(name) + ")");
    EndInterpreter(in, platform::kExitError);
  }
  WarningState& w = in.warnings;
  w.checking = true;
  // Nothing is kept, so a text on two lines is read, and noted, on each.
  ++in.plans.transient;
  LoadProgram(in, std::move(*lines));
  for (const auto& [line, statement] : StatementsByLine(in)) {
    w.checking_line = line;
    CheckStatement(in, statement);
  }
  EndInterpreter(in, !w.seen.empty() ? platform::kExitError : platform::kExitNormal);
}

}  // namespace interp
