/*
 * Carries out assignments, INC and DEC, PREPARE, and statements whose text is made while the
 * program runs. CompileAssignment splits an assignment once into a plan and picks the procedure
 * that runs it; each run then evaluates the planned expression and stores the result. The first
 * store of a plain variable leaves its table index in the plan, where 0 means not known yet, and
 * later runs use it to write straight into the table. The other statements take their upper-cased
 * text apart anew at each run.
 */
#include <string>

#include "common/cp437.h"
#include "interp/core/executor.h"
#include "interp/core/interpreter.h"
#include "interp/core/preprocess.h"
#include "interp/core/statement_plan.h"
#include "interp/core/statements.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/evaluators.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"
#include "interp/expr/variable_store.h"

namespace interp {
namespace {

// The text starts with the variable's own value and nothing in it removes text
// (evaluating a text never changes a string variable).
bool AppendsToItself(const StringPlan& text, const std::string& upper_name) {
  // The first operation has to be the variable itself: a$ = a$ + "x" qualifies, a$ = "x" + a$ does
  // not.
  if (text.ops.empty() || text.ops[0].code != StringPlan::Code::Term) return false;
  const StringTermPlan& first = *text.ops[0].term;
  if (first.kind != StringTermPlan::Kind::Variable || first.upper != upper_name) return false;
  for (const StringPlan::Op& op : text.ops) {
    // A removal could take out part of the old value, which joining at the end cannot do.
    if (op.code == StringPlan::Code::Remove) return false;
  }
  return true;
}

// Declared ahead because CompileAssignment stores their addresses in the plan.
void AssignNumber(Interpreter& in, AssignmentPlan& plan);
void AssignElement(Interpreter& in, AssignmentPlan& plan);
void AssignAnyName(Interpreter& in, AssignmentPlan& plan);

}  // namespace

// The first "=" splits the text, so x = y = 2 assigns the expression " y = 2" to x. An illegal
// name is only noted here; the error is reported when the plan runs.
AssignmentPlan CompileAssignment(Interpreter& in, std::string_view s) {
  AssignmentPlan plan;
  std::size_t eq = s.find('=');
  std::string_view name = s.substr(0, eq);
  plan.expression = std::string(s.substr(eq + 1));
  // The whole left side is searched, subscripts included, so a(i-1) = 3 counts as an illegal name.
  plan.name_is_illegal = name.find_first_of("!@#%^&*|`~/\\-.':[]{}\"") != std::string_view::npos;
  std::size_t dollar = name.find('$');
  // A "$" in the very first position does not make a string.
  plan.is_string = dollar != std::string_view::npos && dollar >= 1;
  plan.name = std::string(common::Trim(name));
  plan.upper_name = common::UpperCase(plan.name);
  if (plan.is_string) {
    plan.text = StringExpressionPlan(in, plan.expression);
    // Needs upper_name, so the name is trimmed and upper-cased before the expression is planned.
    plan.appends_to_itself = AppendsToItself(*plan.text, plan.upper_name);
  } else {
    plan.numeric = NumericExpressionPlan(in, plan.expression);
    if (plan.name.find('(') != std::string::npos) plan.element = ArrayReferencePlan(in, plan.name);
  }
  plan.run = plan.name_is_illegal || plan.is_string ? AssignAnyName
             : plan.element                         ? AssignElement
                                                    : AssignNumber;
  return plan;
}

namespace {

// The value is built in a scratch text first, since the expression may read the variable being
// assigned.
[[gnu::noinline]] void RunStringAssignment(Interpreter& in, AssignmentPlan& plan) {
  Scratch value(in.scratch);
  StringVariableTable& t = in.variables.strings;
  if (plan.index != 0 && plan.appends_to_itself) {
    // The 1 passes over the leading term, the variable itself. With "ab" in a$, a$ = a$ + "c"
    // evaluates just "c" and joins it to the stored text.
    RunString(in, *plan.text, plan.expression, *value, 1);
    // The evaluation saw only the added part, so the joined length is checked here, before the
    // variable changes.
    CheckTextLength(in, t.values[std::size_t(plan.index)].size() + value->size());
    t.values[std::size_t(plan.index)] += *value;
    return;
  }
  RunString(in, *plan.text, plan.expression, *value);
  if (plan.index != 0) {
    // Swapping stores the new text without copying it.
    t.values[std::size_t(plan.index)].swap(*value);
    return;
  }
  SetStringVariable(in, plan.name, std::move(*value));
  plan.index = StringVariableIndex(in, plan.upper_name);
}

// A numeric variable that has no place in the table yet.
[[gnu::noinline]] void AssignNewNumeric(Interpreter& in, AssignmentPlan& plan, float v) {
  SetNumericVariable(in, plan.name, v);
  plan.index = NumericVariableIndex(in, plan.upper_name);
}

// A numeric name: the variable that exists, the usual case, is stored here; the rest
// apart.
void AssignNumber(Interpreter& in, AssignmentPlan& plan) {
  float v = RunNumeric(in, *plan.numeric);
  if (plan.index == 0) return AssignNewNumeric(in, plan, v);
  in.variables.numeric.values[std::size_t(plan.index)] = v;
}

void AssignElement(Interpreter& in, AssignmentPlan& plan) {
  float v = RunNumeric(in, *plan.numeric);
  WriteElement(in, *plan.element, v);
}

// name = expression: a string variable when "$" follows the name's first character.
void AssignAnyName(Interpreter& in, AssignmentPlan& plan) {
  // ReportError returns when the error is ignored, and the assignment then goes on with the name
  // as written.
  if (plan.name_is_illegal) ReportError(in, kErrorVariableExpected, in.current_line);
  if (plan.is_string) return RunStringAssignment(in, plan);
  if (plan.element) return AssignElement(in, plan);
  AssignNumber(in, plan);
}

}  // namespace

// INC name / DEC name
void IncStatement(Interpreter& in, std::string_view u, float step) {
  // Drops the keyword and its blank, four characters: "INC X" leaves "X". A shorter text gives an
  // empty name.
  std::string name(u.size() > 4 ? u.substr(4) : std::string_view());
  SetNumericVariable(in, name, EvaluateNumericTerm(in, name) + step);
}

// PREPARE name(d1) / PREPARE name(d1, d2)
void PrepareStatement(Interpreter& in, std::string_view u) {
  // Drops "PREPARE " with its blank; the text must have at least eight characters, or substr
  // throws.
  std::string_view a = u.substr(8);
  std::size_t open = a.find('(');
  if (open == std::string_view::npos) {
    ReportError(in, kErrorMissingParameters, in.current_line);
    return;
  }
  std::string_view name = a.substr(0, open);
  // There are no string arrays.
  if (name.find('$') != std::string_view::npos) {
    ReportError(in, kErrorMissingParameters, in.current_line);
    return;
  }
  std::size_t comma = a.find(',');
  float d1, d2 = 0;
  if (comma != std::string_view::npos) {
    // For A(3, 4), `open` is 1 and `comma` is 3, so one character, "3", is the first dimension;
    // the second is " 4)" less its last character. With one dimension the parentheses stay on for
    // the evaluator, and d2 stays 0.
    d1 = EvaluateNumericExpression(in, a.substr(open + 1, comma > open ? comma - open - 1 : 0));
    std::string_view second = a.substr(comma + 1);
    if (!second.empty()) second.remove_suffix(1);
    d2 = EvaluateNumericExpression(in, second);
  } else {
    d1 = EvaluateNumericExpression(in, a.substr(open));
  }
  DeclareArray(in, name, d1, d2);
}

// |expression: the value of the expression runs as a statement.
void DynamicStatement(Interpreter& in, std::string_view u) {
  std::string line(u);
  PreprocessLine(in, line, 0);
  std::string_view t = line.empty() ? std::string_view() : std::string_view(line).substr(1);
  // The expression is evaluated before the guard below exists, so only the plans of the resulting
  // statement fall under it.
  std::string statement = ShortenKeywords(in, EvaluateStringExpression(in, t));
  // A text made while the program runs: its plans are not kept.
  struct NotKept {
    ExpressionPlans& plans;
    // A count rather than a flag, so a nested statement of this kind does not end the outer one's
    // mark.
    explicit NotKept(ExpressionPlans& p) : plans(p) { ++plans.transient; }
    // Also runs when the statement leaves by an exception, as LAUNCH and the end of a run do.
    ~NotKept() { --plans.transient; }
  } not_kept(in.plans);
  ExecuteStatement(in, statement);
}

}  // namespace interp
