// IF condition ... [OTHERWISE ...] DONE: the handler walks the lines itself,
// running them when the condition holds and skipping them when it does not.
#include "common/cp437.h"
#include "interp/core/control_flow.h"
#include "interp/core/executor.h"
#include "interp/core/statement_plan.h"
#include "interp/core/statements.h"
#include "interp/core/walk.h"
#include "interp/diag/end_of_run.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/conditions.h"
#include "interp/expr/evaluators.h"

namespace interp {
namespace {

using P = LinePlan;

// After OTHERWISE in a block that ran: skip to the block's own DONE.
void SkipRest(Interpreter& in) {
  int depth = 0;
  for (;;) {
    const LinePlan& line = AdvancePast(in);
    if (!InBody(in) && PastLastLine(in)) return;
    if (InBody(in) && PastBodyEnd(in)) return;
    if (line.Has(P::kIfPrefix)) ++depth;
    if (line.Has(P::kDoneExact)) {
      if (depth == 0) return;
      --depth;
    }
  }
}

constexpr uint16_t kTrueWalkStops = P::kEmpty | P::kLearnWord | P::kDoneExact | P::kOtherwiseWord |
                                    P::kSkipToPrefix | P::kSkipLoopPrefix;

[[gnu::noinline]] void TrueWalk(Interpreter& in) {
  for (;;) {
    const LinePlan& line = Advance(in);
    if (!InBody(in) && AtEndOfStore(in)) EndOfRun(in);
    if (InBody(in) && PastWalkedRows(in)) return;
    if (line.Has(kTrueWalkStops)) {
      if (line.Has(P::kEmpty)) {
        PassLine(in);
        continue;
      }
      if (line.Has(P::kLearnWord)) {
        in.context.in_how_to = 0;
        return;
      }
      if (line.Has(P::kDoneExact)) return;
      if (line.Has(P::kOtherwiseWord)) return SkipRest(in);
      if (line.Has(P::kSkipToPrefix)) return JumpToLabel(in, line.TextAfter(8));
      in.loop_break = 1;  // SKIP LOOP
      return;
    }
    ExecuteLine(in, line);
  }
}

[[gnu::noinline]] void OtherwisePart(Interpreter& in) {
  for (;;) {
    const LinePlan& line = Advance(in);
    if (InBody(in) && PastWalkedRows(in)) return;
    if (!InBody(in) && AtEndOfStore(in)) EndOfRun(in);
    if (line.Has(P::kSkipToPrefix)) return JumpToLabel(in, line.TextAfter(8));
    if (line.Has(P::kDoneWord)) return;
    if (line.Has(P::kEmpty)) {
      PassLine(in);
      continue;
    }
    ExecuteLine(in, line);
  }
}

// Passes the lines of a failed IF up to its DONE or OTHERWISE and says which it
// reached; Unknown after the error of a missing DONE.
P::SkipEnd PassFalsePart(Interpreter& in) {
  uint8_t depth = 0;
  for (;;) {
    const LinePlan& line = AdvancePast(in);
    if (!InBody(in) && PastLastLine(in)) {
      ReportError(in, kErrorIfWithoutDone, in.current_line);
      return P::SkipEnd::Unknown;
    }
    if (InBody(in) && PastWalkedRows(in)) return P::SkipEnd::Limit;
    if (line.Has(P::kIfPrefix)) ++depth;
    if (line.Has(P::kDoneExact)) {
      if (depth == 0) return P::SkipEnd::Done;
      --depth;
    }
    if (depth == 0 && line.Has(P::kOtherwiseWord)) return P::SkipEnd::Otherwise;
  }
}

// The first pass from a line, and any pass on which a tick would poll: the lines
// one by one. The first keeps where it ended in the line's plan.
[[gnu::noinline]] void PassFalsePartFrom(Interpreter& in, int start) {
  P::SkipEnd end = PassFalsePart(in);
  // Made again: passing the lines may have made plans and moved this one.
  if (const LinePlan& here = WalkLinePlanAt(in, start); &here != &EmptyLinePlan()) {
    here.skip_end = end;
    here.skip_end_at = Position(in);
  }
  if (end == P::SkipEnd::Otherwise) OtherwisePart(in);
}

// Where the pass ends depends only on the lines, so the first pass from a line is
// kept in its plan and later ones go there at once. They tick once for each line as
// the pass does; when a tick on the way would poll, the lines are passed one by one.
// The usual way calls nothing.
void FalseWalk(Interpreter& in) {
  int start = Position(in);
  const LinePlan& here = WalkLinePlanAt(in, start);
  int& countdown = in.machine.clock.poll_countdown;
  if (here.skip_end == P::SkipEnd::Unknown || countdown <= here.skip_end_at - start) [[unlikely]]
    return PassFalsePartFrom(in, start);
  countdown -= here.skip_end_at - start;
  Position(in) = here.skip_end_at;
  if (here.skip_end == P::SkipEnd::Otherwise) OtherwisePart(in);
}

}  // namespace

void PlanIfCondition(Interpreter& in, StatementPlan& plan) {
  std::string_view s = plan.text;
  std::string_view c = s.size() > 3 ? s.substr(3) : std::string_view();
  plan.negated = common::StartsWithUpper(c, "NOT ");
  if (plan.negated) c.remove_prefix(4);
  plan.condition = ConditionPlanFor(in, c);
}

// IF [NOT ]condition
void IfStatement(Interpreter& in, StatementPlan& plan) {
  if (!plan.condition) [[unlikely]]
    PlanIfCondition(in, plan);
  bool holds = RunCondition(in, *plan.condition);
  if (holds != plan.negated) return TrueWalk(in);
  FalseWalk(in);
}

}  // namespace interp
