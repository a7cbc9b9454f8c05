// Conditions split at " OR ", then " AND " (" BUT " reads as " AND "), then at
// the first comparison character; texts or numbers are compared by what the
// operands look like. The splitting is done once per text.
#include "interp/expr/conditions.h"

#include <algorithm>
#include <cmath>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/expr/evaluators.h"

namespace interp {
namespace {

using Op = ConditionPlan::Op;
using Kind = ConditionPlan::Kind;

// The first occurrence of `word` (" OR ", given in upper case) without regard to case.
// Each nested comparison of a chain (A=A=A...) scans the rest of the text again, so a
// long chain is a long statement: every character comes to the checks.
std::size_t FindWord(Interpreter& in, std::string_view c, std::string_view word) {
  for (std::size_t p = 0; p + word.size() <= c.size(); ++p) {
    platform::PassTick(in.machine);
    if (c[p] == ' ' && common::StartsWithUpper(c.substr(p), word)) return p;
  }
  return std::string_view::npos;
}

Op OperatorAt(std::string_view c, std::size_t p, std::size_t& width) {
  char a = c[p];
  char b = p + 1 < c.size() ? c[p + 1] : '\0';
  width = 2;
  if ((a == '=' && b == '>') || (a == '>' && b == '=')) return Op::GreaterEqual;
  if ((a == '=' && b == '<') || (a == '<' && b == '=')) return Op::LessEqual;
  width = 1;
  return a == '=' ? Op::Equal : a == '<' ? Op::Less : a == '>' ? Op::Greater : Op::Rough;
}

ConditionPlan Split(Interpreter& in, std::string_view c, Kind kind, std::size_t at,
                    std::size_t word) {
  ConditionPlan plan;
  plan.kind = kind;
  plan.left_part = ConditionPlanFor(in, c.substr(0, at + 1));
  plan.right_part = ConditionPlanFor(in, c.substr(at + word));
  return plan;
}

ConditionPlan ReadCondition(Interpreter& in, std::string_view c) {
  GuardStack(in);
  if (std::size_t p = FindWord(in, c, " OR "); p != std::string_view::npos) {
    return Split(in, c, Kind::Or, p, 4);
  }
  std::size_t at = std::min(FindWord(in, c, " AND "), FindWord(in, c, " BUT "));
  if (at != std::string_view::npos) return Split(in, c, Kind::And, at, 5);
  ConditionPlan plan;
  std::string_view left = c, right;
  std::size_t p = c.find_first_of("=<>~");
  if (p != std::string_view::npos) {
    std::size_t width;
    plan.op = OperatorAt(c, p, width);
    left = c.substr(0, p);
    right = c.substr(p + width);
  }
  if (left.find_first_of("\"$") != std::string_view::npos ||
      right.find_first_of("\"$") != std::string_view::npos) {
    plan.kind = Kind::CompareTexts;
    plan.left = std::string(left);
    plan.right = std::string(right);
    plan.left_text = StringExpressionPlan(in, left);
    plan.right_text = StringExpressionPlan(in, right);
  } else {
    plan.kind = Kind::CompareNumbers;
    plan.left_number = NumericExpressionPlan(in, left);
    plan.right_number = NumericExpressionPlan(in, right);
  }
  return plan;
}

template <typename T>
bool Holds(Op op, const T& l, const T& r) {
  switch (op) {
    case Op::Equal:
      return l == r;
    case Op::Less:
      return l < r;
    case Op::Greater:
      return l > r;
    case Op::LessEqual:
      return l <= r;
    case Op::GreaterEqual:
      return l >= r;
    default:
      return false;
  }
}

// The procedures a plan is run by (ConditionPlan::run), chosen with it. A comparison
// of numbers, the usual condition, has one for each operator and runs without the
// registers and stack of the others.

bool CompareTexts(Interpreter& in, const ConditionPlan& plan) {
  GuardStack(in);
  Scratch l(in.scratch);
  Scratch r(in.scratch);
  RunString(in, *plan.left_text, plan.left, *l);
  RunString(in, *plan.right_text, plan.right, *r);
  if (plan.op == Op::None) return !l->empty();
  if (plan.op == Op::Rough) return RoughlyEqualTexts(*l, *r) == 1;
  // Byte order by character code: compare as unsigned bytes.
  auto as_bytes = [](const std::string& s) {
    return std::basic_string_view<unsigned char>(reinterpret_cast<const unsigned char*>(s.data()),
                                                 s.size());
  };
  return Holds(plan.op, as_bytes(*l), as_bytes(*r));
}

// A literal on the right, the usual comparison (I = 0, N > 10), is read from its plan.
template <Op op, bool literal_right>
bool CompareNumbers(Interpreter& in, const ConditionPlan& plan) {
  int32_t n;
  float l = ShortWholeVariable(in.variables.numeric, *plan.left_number, n)
                ? float(n)
                : RunNumeric(in, *plan.left_number);
  float r = literal_right ? plan.right_number->literal : RunNumeric(in, *plan.right_number);
  if constexpr (op == Op::None) return l != 0;
  if constexpr (op == Op::Rough) return RoughlyEqualNumbers(l, r) == 1;
  return Holds(op, l, r);
}

// AND and OR: both sides always run, the right one first.
bool RunJoined(Interpreter& in, const ConditionPlan& plan) {
  GuardStack(in);
  bool right = RunCondition(in, *plan.right_part);
  bool left = RunCondition(in, *plan.left_part);
  return plan.kind == Kind::Or ? left || right : left && right;
}

using Procedure = bool (*)(Interpreter& in, const ConditionPlan& plan);

template <bool literal_right>
Procedure NumberComparison(Op op) {
  switch (op) {
    case Op::None:
      return CompareNumbers<Op::None, literal_right>;
    case Op::Equal:
      return CompareNumbers<Op::Equal, literal_right>;
    case Op::Less:
      return CompareNumbers<Op::Less, literal_right>;
    case Op::Greater:
      return CompareNumbers<Op::Greater, literal_right>;
    case Op::LessEqual:
      return CompareNumbers<Op::LessEqual, literal_right>;
    case Op::GreaterEqual:
      return CompareNumbers<Op::GreaterEqual, literal_right>;
    case Op::Rough:
      return CompareNumbers<Op::Rough, literal_right>;
  }
  return CompareNumbers<Op::None, literal_right>;
}

ConditionPlan CompileCondition(Interpreter& in, std::string_view c) {
  ConditionPlan plan = ReadCondition(in, c);
  switch (plan.kind) {
    case Kind::Or:
    case Kind::And:
      plan.run = RunJoined;
      break;
    case Kind::CompareTexts:
      plan.run = CompareTexts;
      break;
    case Kind::CompareNumbers:
      plan.run = plan.right_number->kind == NumericPlan::Kind::Literal
                     ? NumberComparison<true>(plan.op)
                     : NumberComparison<false>(plan.op);
      break;
  }
  return plan;
}

}  // namespace

std::shared_ptr<ConditionPlan> ConditionPlanFor(Interpreter& in, std::string_view condition) {
  return SharedPlanFor(in.plans, in.plans.conditions, condition,
                       [&in](std::string_view c) { return CompileCondition(in, c); });
}

bool EvaluateCondition(Interpreter& in, std::string_view c) {
  std::shared_ptr<ConditionPlan> hold;
  ConditionPlan* plan = PlanFor(in.plans, in.plans.conditions, c, hold,
                                [&in](std::string_view t) { return CompileCondition(in, t); });
  return RunCondition(in, *plan);
}

float RoughlyEqualNumbers(float a, float b) {
  if (a > 32767 || b > 32767) {
    a = common::StoreFloat(double(a) / 3);
    b = common::StoreFloat(double(b) / 3);
  }
  // Rounded values beyond 16 bits are compared as the wider integers they are.
  if (std::nearbyint(a) == std::nearbyint(b)) return 1;
  return std::floor(a) == std::floor(b) ? 1.0f : 0.0f;
}

float RoughlyEqualTexts(std::string_view a, std::string_view b) {
  std::string left = common::UpperCase(common::Trim(a));
  std::string right;
  for (char c : common::UpperCase(common::Trim(b))) {
    if (std::string_view("!@#$%^&*[]()-+=|\\/*`~").find(c) == std::string_view::npos) right += c;
  }
  return left == right ? 1.0f : 0.0f;
}

}  // namespace interp
