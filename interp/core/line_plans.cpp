/*
 * Turns a line of the main program or of a HOW TO body into a plan: bits for the tests the walkers
 * make, and the statement plan to run. Both makers check the range, grow their table and refill
 * the entry through one shared routine, which stamps it with the version of the text it read.
 * Growing a table can move its plans, so a reference from an earlier call may no longer hold.
 */
#include "interp/core/line_plans.h"

#include <algorithm>

#include "common/cp437.h"
#include "interp/core/executor.h"
#include "interp/core/internal_keys.h"
#include "interp/core/interpreter.h"

namespace interp {
namespace {

uint16_t BitsOf(std::string_view line) {
  using P = LinePlan;
  using common::EqualsUpper, common::StartsWithUpper;
  if (line.empty()) return P::kEmpty;
  uint16_t bits = 0;
  auto set = [&bits](bool test, uint16_t bit) {
    if (test) bits |= bit;
  };
  set(line[0] == kCycleMarker, P::kCycle);
  set(EqualsUpper(line, "SKIP LOOP"), P::kSkipLoopWord);
  set(line.substr(0, 8) == "SKIP TO ", P::kSkipToExact);
  set(StartsWithUpper(line, "SKIP TO "), P::kSkipToPrefix);
  set(StartsWithUpper(line, "SKIP LOOP"), P::kSkipLoopPrefix);
  set(EqualsUpper(line, "LEARN"), P::kLearnWord);
  set(line == "DONE", P::kDoneExact);
  set(EqualsUpper(line, "DONE"), P::kDoneWord);
  set(EqualsUpper(line, "OTHERWISE"), P::kOtherwiseWord);
  set(StartsWithUpper(line, "IF "), P::kIfPrefix);
  set(StartsWithUpper(line, kKeyLoop), P::kLoopPrefix);
  // Only this test allows leading blanks: "  LEARN" sets kBodyEnd but not kLearnWord.
  std::string_view head = common::TrimLeft(line);
  set(EqualsUpper(head, "SKIP SUB") || EqualsUpper(head, "LEARN"), P::kBodyEnd);
  return bits;
}

void Make(Interpreter& in, LinePlan& plan, const std::string& line, uint64_t version) {
  plan.bits = BitsOf(line);
  // Reset even when this text is unchanged: a rewrite of a later line may have moved the DONE
  // where the walk ended.
  plan.skip_end = LinePlan::SkipEnd::Unknown;
  // The same text keeps its statement plan: a rewrite to equal text changes nothing.
  if (plan.statement == nullptr || !SameText(plan.statement->text, line)) {
    // A count of 1 means nothing else holds the plan; an empty pointer counts 0 and is not kept.
    if (plan.statement.use_count() == 1) in.line_plans.retired.push_back(std::move(plan.statement));
    plan.statement = line.empty() ? nullptr : StatementPlanOf(in, line);
  }
  plan.version = version;
}

}  // namespace

std::string_view LinePlan::TextAfter(std::size_t n) const {
  if (statement == nullptr || statement->text.size() <= n) return {};
  return std::string_view(statement->text).substr(n);
}

const LinePlan& EmptyLinePlan() {
  // One shared object: PassFalsePartFrom compares its address so as not to write a walk's end into
  // it.
  static const LinePlan kEmpty;
  return kEmpty;
}

const LinePlan& MakeMainLinePlan(Interpreter& in, int index) {
  if (index < 0 || index > in.lines.LastEntry()) return EmptyLinePlan();
  std::vector<LinePlan>& plans = in.line_plans.main;
  if (plans.size() <= std::size_t(index)) {
    plans.resize(std::max(std::size_t(index) + 1, in.lines.entries.size()));
    in.line_plans.main_count = plans.size();
  }
  LinePlan& plan = plans[std::size_t(index)];
  Make(in, plan, in.lines.At(index), in.lines.version);
  return plan;
}

const LinePlan& MakeBodyLinePlan(Interpreter& in, int number, int row) {
  if (number < 1 || number > in.how_to.count || row < 0 || row > HowToTable::kBodyRows) {
    return EmptyLinePlan();
  }
  std::vector<LinePlan>& bodies = in.line_plans.bodies;
  // With 303 rows to a body, row 5 of subprogram 2 is at 611, and the table grows to 909.
  std::size_t at = std::size_t(number) * LinePlans::kRowsPerBody + std::size_t(row);
  if (bodies.size() <= at) bodies.resize((std::size_t(number) + 1) * LinePlans::kRowsPerBody);
  LinePlan& plan = bodies[at];
  Make(in, plan, in.how_to.subprograms[std::size_t(number)].rows[std::size_t(row)],
       in.how_to.version);
  return plan;
}

}  // namespace interp
