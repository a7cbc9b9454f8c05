// IF condition ... [OTHERWISE ...] DONE: the handler walks the lines itself,
// running them when the condition holds and skipping them when it does not.
#include "common/cp437.h"
#include "interp/core/control_flow.h"
#include "interp/diag/error_numbers.h"
#include "interp/core/executor.h"
#include "interp/core/statements.h"
#include "interp/core/walk.h"
#include "interp/diag/end_of_run.h"
#include "interp/expr/conditions.h"

namespace interp {
namespace {

using common::StartsWithUpper;

bool IsNestedIf(const std::string& line) { return BeginsWith(line, "IF "); }

// After OTHERWISE in a block that ran: skip to the block's own DONE.
void SkipRest(Interpreter& in) {
  int depth = 0;
  for (;;) {
    const std::string& line = AdvancePast(in);
    if (!InBody(in) && in.current_line > in.lines.line_count) return;
    if (InBody(in) && in.context.how_to_line > HowToTable::kBodyRows) return;
    if (IsNestedIf(line)) ++depth;
    if (IsExactly(line, "DONE")) {
      if (depth == 0) return;
      --depth;
    }
  }
}

void TrueWalk(Interpreter& in) {
  for (;;) {
    const std::string& line = Advance(in);
    if (!InBody(in) && AtEndOfStore(in)) EndOfRun(in);
    if (InBody(in) && in.context.how_to_line > 300) return;
    if (line.empty()) {
      PassLine(in);
      continue;
    }
    if (IsWord(line, "LEARN")) {
      in.context.in_how_to = 0;
      return;
    }
    if (IsExactly(line, "DONE")) return;
    if (IsWord(line, "OTHERWISE")) return SkipRest(in);
    if (BeginsWith(line, "SKIP TO ")) return JumpToLabel(in, std::string_view(line).substr(8));
    if (BeginsWith(line, "SKIP LOOP")) {
      in.loop_break = 1;
      return;
    }
    ExecuteStatement(in, line);
  }
}

void OtherwisePart(Interpreter& in) {
  for (;;) {
    const std::string& line = Advance(in);
    if (InBody(in) && in.context.how_to_line > 300) return;
    if (!InBody(in) && AtEndOfStore(in)) EndOfRun(in);
    if (BeginsWith(line, "SKIP TO ")) return JumpToLabel(in, std::string_view(line).substr(8));
    if (IsWord(line, "DONE")) return;
    if (line.empty()) {
      PassLine(in);
      continue;
    }
    ExecuteStatement(in, line);
  }
}

void FalseWalk(Interpreter& in) {
  uint8_t depth = 0;
  for (;;) {
    const std::string& line = AdvancePast(in);
    if (!InBody(in) && in.current_line > in.lines.line_count) {
      ReportError(in, kErrorIfWithoutDone, in.current_line);
      return;
    }
    if (InBody(in) && in.context.how_to_line > 300) return;
    if (IsNestedIf(line)) ++depth;
    if (IsExactly(line, "DONE")) {
      if (depth == 0) return;
      --depth;
    }
    if (depth == 0 && IsWord(line, "OTHERWISE")) return OtherwisePart(in);
  }
}

}  // namespace

// IF [NOT ]condition
void IfStatement(Interpreter& in, std::string_view s) {
  std::string_view c = s.size() > 3 ? s.substr(3) : std::string_view();
  bool negate = StartsWithUpper(c, "NOT ");
  if (negate) c.remove_prefix(4);
  bool holds = EvaluateCondition(in, c) == 1;
  if (holds != negate) {
    TrueWalk(in);
  } else {
    FalseWalk(in);
  }
}

}  // namespace interp
