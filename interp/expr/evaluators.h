// Between the evaluators: making the plans of texts and running them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "common/number_text.h"
#include "interp/expr/plans.h"

namespace interp {

struct Interpreter;

// The scanner's mark for a "-" that subtracts, where a joined term must keep that
// meaning when it is scanned again by itself.
constexpr char kSubtractionMark = '\x01';

// True when the term evaluator hands `term` back to the expression scanner: it holds
// an operator character outside parentheses.
bool TermRescansItself(std::string_view term);

std::shared_ptr<NumericPlan> NumericExpressionPlan(Interpreter& in, std::string_view expression);
std::shared_ptr<TermPlan> NumericTermPlan(Interpreter& in, std::string_view term);
std::shared_ptr<ArrayRefPlan> ArrayReferencePlan(Interpreter& in, std::string_view reference);
std::shared_ptr<StringPlan> StringExpressionPlan(Interpreter& in, std::string_view expression);
std::shared_ptr<StringTermPlan> StringTermPlanFor(Interpreter& in, std::string_view term);
std::shared_ptr<ConditionPlan> ConditionPlanFor(Interpreter& in, std::string_view condition);

inline float RunNumeric(Interpreter& in, const NumericPlan& plan) {
  return plan.run(in, plan);
}

// True, with the value, when `plan` is a lone variable that exists and holds a short
// whole number: then that number is the plan's value in either shape, since rounding
// it and joining it to the empty accumulator leave it as it is. For the most frequent
// operand, read without a call.
inline bool ShortWholeVariable(const NumericVariableTable& t, const NumericPlan& plan,
                               int32_t& value) {
  if (plan.lone_variable == nullptr) return false;
  int index = plan.lone_variable->index;
  return index != 0 && common::IsShortWhole(t.values[std::size_t(index)], value);
}

float RunTerm(Interpreter& in, TermPlan& plan);
// `expression` is the text the plan was made from; the pieces from `first` on join.
void RunString(Interpreter& in, const StringPlan& plan, std::string_view expression,
               std::string& out, std::size_t first = 0);
void RunStringTerm(Interpreter& in, StringTermPlan& plan, std::string& out);
inline bool RunCondition(Interpreter& in, const ConditionPlan& plan) {
  return plan.run(in, plan);
}

// An element's value, or 0 after the error it reports.
float ReadElement(Interpreter& in, ArrayRefPlan& plan);
// Stores into the element; reports the error when it has no place.
void WriteElement(Interpreter& in, ArrayRefPlan& plan, float value);

}  // namespace interp
