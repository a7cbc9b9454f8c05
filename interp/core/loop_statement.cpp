// LOOP [name FROM a TO b [BY step]] ... CYCLE: the handler runs the body once for
// each value, going back to its header line each time.
#include <vector>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/control_flow.h"
#include "interp/core/executor.h"
#include "interp/core/statements.h"
#include "interp/core/walk.h"
#include "interp/diag/end_of_run.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/evaluators.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/variable_store.h"

namespace interp {
namespace {

struct LoopHeader {
  std::string name;
  float start = 0, end = 0, step = 1;
  bool endless = false;
};

// The header's words, entries 1 .. count (and an empty one after the last).
int HeaderWords(std::string_view s, std::vector<std::string>& words) {
  std::string rest(common::TrimLeft(common::UpperCase(s.size() > 3 ? s.substr(3) : "")));
  int n = SplitWordsInto(words, rest);
  if (words.size() < std::size_t(n) + 2) words.resize(std::size_t(n) + 2);
  return n;
}

// The value a word of the header sets; nullptr for a word the header does not know.
float* BoundOf(LoopHeader& h, const std::string& word) {
  if (word == "BY" || word == "AS") return &h.step;
  if (word == "FROM") return &h.start;
  if (word == "TO") return &h.end;
  return nullptr;
}

// Returns false when the header holds a word it does not know (error 6).
bool ReadHeader(Interpreter& in, std::string_view s, LoopHeader& h) {
  int n = HeaderWords(s, in.words.words);
  if (n <= 2) {
    h.endless = true;
    h.start = 1;
    h.end = 5;
    return true;
  }
  // A copy: the words are read while expressions are evaluated.
  const std::vector<std::string>& list = in.words.words;
  std::vector<std::string> words(list.begin(), list.begin() + n + 2);
  h.name = words[1];
  for (int w = 2; w <= n; w += 2) {
    float* bound = BoundOf(h, words[std::size_t(w)]);
    if (bound == nullptr) {
      ReportError(in, kErrorMissingParameters, in.current_line);
      return false;
    }
    *bound = EvaluateNumericExpression(in, words[std::size_t(w + 1)]);
  }
  return true;
}

// A loop that makes no pass goes on after its own CYCLE line.
void SkipToOwnCycle(Interpreter& in) {
  int depth = 0;
  for (;;) {
    const LinePlan& line = AdvancePast(in);
    if (InBody(in) && PastBodyEnd(in)) return;
    if (!InBody(in) && PastEndOfStore(in)) return;
    if (line.Has(LinePlan::kLoopPrefix)) ++depth;
    if (line.Has(LinePlan::kCycle) && depth-- == 0) return;
  }
}

enum class Pass { Next, Stop };

constexpr uint16_t kNotRun =
    LinePlan::kEmpty | LinePlan::kCycle | LinePlan::kSkipLoopWord | LinePlan::kSkipToExact;

[[gnu::always_inline]] inline Pass WalkBody(Interpreter& in) {
  for (;;) {
    const LinePlan* next;
    if (InBody(in)) {
      if (in.context.how_to_line >= HowToTable::kLastWalkedRow) return Pass::Stop;
      next = &BodyLinePlanAt(in, in.context.how_to_number, ++in.context.how_to_line);
    } else {
      next = &StepOntoMainLine(in);
    }
    const LinePlan& line = *next;
    if (line.Has(kNotRun)) {
      if (line.Has(LinePlan::kCycle)) {
        PassLine(in);  // a pass that ran nothing still comes to the checks
        return Pass::Next;
      }
      if (line.Has(LinePlan::kEmpty)) {
        PassLine(in);
        continue;
      }
      if (line.Has(LinePlan::kSkipToExact)) JumpToLabel(in, line.TextAfter(8));
      return Pass::Stop;
    }
    ExecuteLine(in, line);
    if (in.loop_break == 1) {
      in.loop_break = 0;
      return Pass::Stop;
    }
  }
}

// Another pass comes while the value has not passed the end in the step's direction.
bool Continues(bool up, float end, float value) {
  return up ? value <= end : value >= end;
}

// The loop variable's place in the table, once it has one, so each pass sets it
// without looking it up.
inline void SetLoopVariable(Interpreter& in, const LoopHeader& h, int& index, float value) {
  if (index != 0) [[likely]] {
    in.variables.numeric.values[std::size_t(index)] = value;
    return;
  }
  SetNumericVariable(in, h.name, value);
  index = NumericVariableIndex(in, common::UpperCase(common::Trim(h.name)));
}

}  // namespace

void PlanLoopBounds(Interpreter& in, std::string_view s) {
  std::vector<std::string> words;
  int n = HeaderWords(s, words);
  LoopHeader unused;
  for (int w = 2; n > 2 && w <= n && BoundOf(unused, words[std::size_t(w)]); w += 2) {
    NumericExpressionPlan(in, words[std::size_t(w + 1)]);
  }
}

void LoopStatement(Interpreter& in, std::string_view s) {
  LoopHeader h;
  if (!ReadHeader(in, s, h)) return SkipToOwnCycle(in);
  int walk_start = Position(in);
  if (h.endless) {
    do Position(in) = walk_start;
    while (WalkBody(in) == Pass::Next);
    return;
  }
  int index = 0;
  SetLoopVariable(in, h, index, common::StoreFloat(double(h.start) - 1));
  // The header's values stay as they were read, so the passes keep their own copies.
  const float end = h.end, step = h.step;
  const bool up = step >= 0;
  if (!Continues(up, end, h.start)) return SkipToOwnCycle(in);
  for (float value = h.start;;) {
    Position(in) = walk_start;
    SetLoopVariable(in, h, index, value);
    if (WalkBody(in) == Pass::Stop) return;
    value = common::StoreFloat(double(value) + double(step));
    if (!Continues(up, end, value)) return;
  }
}

}  // namespace interp
