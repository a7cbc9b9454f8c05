// Stepping through the program for the block walkers: the next line comes from the
// main program or, while a HOW TO body runs, from the body. The choice is made anew
// at every step, so SKIP SUB or a jump in the middle of a block switches the walk.
#pragma once

#include <string>
#include <vector>

#include "interp/core/executor.h"
#include "interp/core/interpreter.h"
#include "interp/core/line_plans.h"
#include "interp/diag/end_of_run.h"

namespace interp {

inline bool InBody(const Interpreter& in) {
  return in.context.in_how_to == 1;
}

// Row `row` of subprogram `number`; empty outside the table.
inline const std::string& HowToRow(const Interpreter& in, int number, int row) {
  static const std::string kEmpty;
  if (number < 1 || number > in.how_to.count || row < 0 || row > HowToTable::kBodyRows)
    return kEmpty;
  return in.how_to.subprograms[std::size_t(number)].rows[std::size_t(row)];
}

// The plan of a line of the main program made under the store's version, or none.
inline const LinePlan* MadeMainLinePlan(const Interpreter& in, int index) {
  const LinePlans& plans = in.line_plans;
  if (std::size_t(index) >= plans.main_count) return nullptr;  // a negative index too
  const LinePlan& plan = plans.main[std::size_t(index)];
  return plan.version == in.lines.version ? &plan : nullptr;
}

// The plans of a line of the main program and of a row of a body (line_plans.h).
inline const LinePlan& MainLinePlanAt(Interpreter& in, int index) {
  if (const LinePlan* plan = MadeMainLinePlan(in, index)) return *plan;
  return MakeMainLinePlan(in, index);
}
inline const LinePlan& BodyLinePlanAt(Interpreter& in, int number, int row) {
  const std::vector<LinePlan>& bodies = in.line_plans.bodies;
  std::size_t at = std::size_t(number) * LinePlans::kRowsPerBody + std::size_t(row);
  if (number >= 0 && std::size_t(row) < LinePlans::kRowsPerBody && at < bodies.size()) {
    const LinePlan& plan = bodies[at];
    if (plan.version == in.how_to.version) return plan;
  }
  return MakeBodyLinePlan(in, number, row);
}

// Where the walk stands: the row of the running body, or the line of the main program.
inline int& Position(Interpreter& in) {
  return InBody(in) ? in.context.how_to_line : in.current_line;
}

// The plan of the line at `position` of the walk's own program or body.
inline const LinePlan& WalkLinePlanAt(Interpreter& in, int position) {
  if (InBody(in)) return BodyLinePlanAt(in, in.context.how_to_number, position);
  return MainLinePlanAt(in, position);
}

// Advances to the next line and returns its plan.
inline const LinePlan& Advance(Interpreter& in) {
  if (InBody(in)) return BodyLinePlanAt(in, in.context.how_to_number, ++in.context.how_to_line);
  return MainLinePlanAt(in, ++in.current_line);
}

// Runs the statement of a line that is not empty (the walkers pass the empty ones).
inline void ExecuteLine(Interpreter& in, const LinePlan& line) {
  ExecutePlan(in, *line.statement);
}

// A line the walk passes without running it. A line that runs ticks in the executor;
// every other one ticks here, so a walk that runs nothing (an empty loop, a long
// stretch of lines skipped) still comes to the checks.
inline void PassLine(Interpreter& in) {
  platform::PassTick(in.machine);
}

// Advances over a line that the walk only looks at.
inline const LinePlan& AdvancePast(Interpreter& in) {
  PassLine(in);
  return Advance(in);
}

// The main program has two ends. Its last line loaded (line_count) ends the run and a
// failed IF's search for DONE; the store's last entry (at least kMinimumEntries, empty
// past the program) is where the walks that run lines give up. Which one a walk tests,
// and whether at or past it, is part of what the language does and stays as it is.
inline bool PastLastLine(const Interpreter& in) {
  return in.current_line > in.lines.line_count;
}
inline bool AtEndOfStore(const Interpreter& in) {
  return in.current_line >= in.lines.LastEntry();
}
inline bool PastEndOfStore(const Interpreter& in) {
  return in.current_line > in.lines.LastEntry();
}

// The same two limits of a running body's rows (HowToTable).
inline bool PastBodyEnd(const Interpreter& in) {
  return in.context.how_to_line > HowToTable::kBodyRows;
}
inline bool PastWalkedRows(const Interpreter& in) {
  return in.context.how_to_line > HowToTable::kLastWalkedRow;
}

// Steps the main program's walk onto its next line and returns its plan; past the
// store's last entry the run ends. A plan made under the store's version lies within
// the store (the last entry only grows, with a new version), so the usual step needs
// no test of the end.
inline const LinePlan& StepOntoMainLine(Interpreter& in) {
  int index = ++in.current_line;
  if (const LinePlan* plan = MadeMainLinePlan(in, index)) return *plan;
  if (PastEndOfStore(in)) EndOfRun(in);
  return MakeMainLinePlan(in, index);
}

}  // namespace interp
