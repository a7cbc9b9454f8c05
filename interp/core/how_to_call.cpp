// PRETEND TO name[(arguments)]: runs the HOW TO subprogram of that name with its
// parameters bound, as global variables, to the arguments. A call made from inside
// a body saves its caller once (not a stack) and completes the caller's body itself
// when the called one ends.
#include "common/cp437.h"
#include "interp/core/control_flow.h"
#include "interp/core/executor.h"
#include "interp/core/statement_plan.h"
#include "interp/core/walk.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/evaluators.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"
#include "interp/expr/variable_store.h"

namespace interp {
namespace {

// The first argument of `args` ends at its first comma outside quotation marks.
std::string_view RestAfterArgument(std::string_view args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == '"') {
      std::size_t close = args.find('"', i + 1);
      if (close == std::string_view::npos) return {};
      i = close;
    } else if (args[i] == ',') {
      return args.substr(i + 1);
    }
  }
  return {};
}

// The parameters and the arguments they take, in order: a parameter list "A, B$,"
// and an argument list "1, "x, y","; a string argument ends at its first comma but
// the next one starts after its quoted text.
std::vector<CallPlan::Binding> BindingsOf(std::string params, std::string args) {
  std::vector<CallPlan::Binding> bindings;
  while (params.find(',') != std::string::npos && !args.empty()) {
    std::size_t comma = params.find(',');
    CallPlan::Binding b;
    b.parameter = std::string(common::TrimLeft(std::string_view(params).substr(0, comma)));
    b.upper = common::UpperCase(common::Trim(b.parameter));
    params.erase(0, comma + 1);
    b.argument = std::string(std::string_view(args).substr(0, args.find(',')));
    b.is_string = b.parameter.find('$') != std::string::npos;
    if (b.is_string) {
      args = std::string(RestAfterArgument(args));
    } else {
      args.erase(0, std::min(args.size(), args.find(',') + 1));
    }
    bindings.push_back(std::move(b));
  }
  return bindings;
}

void BindParameters(Interpreter& in, std::vector<CallPlan::Binding>& bindings) {
  for (CallPlan::Binding& b : bindings) {
    if (b.is_string) {
      SetStringVariable(in, b.parameter, EvaluateStringExpression(in, b.argument));
      continue;
    }
    if (!b.numeric) b.numeric = NumericExpressionPlan(in, b.argument);
    float v = RunNumeric(in, *b.numeric);
    if (b.index != 0) {
      in.variables.numeric.values[std::size_t(b.index)] = v;
      continue;
    }
    SetNumericVariable(in, b.parameter, v);
    // An element ("(") is found anew each time; a variable keeps its place.
    if (b.upper.find('(') == std::string::npos) b.index = NumericVariableIndex(in, b.upper);
  }
}

// Runs the body of subprogram `number` from row `context.how_to_line` until its end, SKIP SUB,
// LEARN, or the body switching back to the main program.
[[gnu::always_inline]] inline void RunBody(Interpreter& in, int number) {
  for (int k = in.context.how_to_line; k <= HowToTable::kBodyRows;) {
    const LinePlan& line = BodyLinePlanAt(in, number, k);
    if (line.Has(LinePlan::kBodyEnd)) return;
    in.context.how_to_line = k;
    in.when_busy = 0;
    if (line.Has(LinePlan::kEmpty)) {
      PassLine(in);
    } else {
      ExecuteLine(in, line);
    }
    if (in.context.in_how_to == 0) return;
    k = in.context.how_to_line + 1;
  }
}

std::string_view BeforeParen(std::string_view s) {
  return s.substr(0, s.find('('));
}

// The text inside the parentheses, without the closing one, and a comma after it.
std::string ListAfterParen(std::string_view s) {
  std::size_t open = s.find('(');
  if (open == std::string_view::npos) return {};
  std::string_view inside = s.substr(open + 1);
  if (!inside.empty()) inside.remove_suffix(1);
  return std::string(inside) + ",";
}

CallPlan MakeCallPlan(std::string_view s) {
  CallPlan plan;
  // A WHEN action keeps the blanks of its fixed field: the name, and the closing
  // parenthesis of the arguments, come before them.
  s = common::TrimRight(s);
  std::string upper = common::UpperCase(s.size() > 3 ? s.substr(3) : std::string_view());
  std::string_view name = common::TrimLeft(upper);
  plan.args = name.find('(') != std::string_view::npos ? ListAfterParen(s) : std::string();
  plan.name = std::string(BeforeParen(name));
  return plan;
}

// The subprograms of the call's name in the table as it is now.
void FindCallees(Interpreter& in, CallPlan& plan) {
  plan.callees.clear();
  for (int h = 1; h <= in.how_to.count; ++h) {
    const std::string& header = HowToRow(in, h, 0);
    if (BeforeParen(header) != plan.name) continue;
    CallPlan::Callee callee;
    callee.number = h;
    callee.bindings = BindingsOf(ListAfterParen(header), plan.args);
    plan.callees.push_back(std::move(callee));
  }
  plan.table_version = in.how_to.version;
}

}  // namespace

void PretendStatement(Interpreter& in, std::string_view s, std::unique_ptr<CallPlan>& made) {
  if (!made) made = std::make_unique<CallPlan>(MakeCallPlan(s));
  CallPlan& plan = *made;
  HowToContext& c = in.context;
  if (c.in_how_to == 1) {
    if (c.saved == 1) Warn(in, Trap::LostCaller);
    c.saved = 1;
    c.saved_number = c.how_to_number;
    c.saved_row = c.how_to_line + 1;
  }
  c.in_how_to = 0;
  if (in.how_to.count == 0) {
    ReportError(in, kErrorHowToNotFound, in.current_line);
    return;
  }
  if (plan.table_version != in.how_to.version) FindCallees(in, plan);
  c.in_how_to = 1;
  c.how_to_line = 1;
  c.how_to_number = 0;
  for (CallPlan::Callee& callee : plan.callees) {
    c.how_to_number = callee.number;
    BindParameters(in, callee.bindings);
    RunBody(in, callee.number);
  }
  if (c.how_to_number == 0) ReportError(in, kErrorHowToNotFound, in.current_line);
  c.in_how_to = 0;
  if (c.saved == 1) {
    c.saved = 0;
    c.in_how_to = 1;
    c.how_to_number = c.saved_number;
    c.how_to_line = c.saved_row;
    RunBody(in, c.saved_number);
  }
}

}  // namespace interp
