// PRETEND TO name[(arguments)]: runs the HOW TO subprogram of that name with its
// parameters bound, as global variables, to the arguments. A call made from inside
// a body saves its caller once (not a stack) and completes the caller's body itself
// when the called one ends.
#include "common/cp437.h"
#include "interp/core/control_flow.h"
#include "interp/diag/error_numbers.h"
#include "interp/core/executor.h"
#include "interp/core/walk.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"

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

void BindParameters(Interpreter& in, std::string params, std::string args) {
  while (params.find(',') != std::string::npos && !args.empty()) {
    std::size_t comma = params.find(',');
    std::string p(common::TrimLeft(std::string_view(params).substr(0, comma)));
    params.erase(0, comma + 1);
    std::string_view first = std::string_view(args).substr(0, args.find(','));
    if (p.find('$') != std::string::npos) {
      SetStringVariable(in, p, EvaluateStringExpression(in, first));
      args = std::string(RestAfterArgument(args));
    } else {
      SetNumericVariable(in, p, EvaluateNumericExpression(in, first));
      args.erase(0, std::min(args.size(), args.find(',') + 1));
    }
  }
}

// Runs the body of subprogram `number` from row `HowToLine` until its end, SKIP SUB,
// LEARN, or the body switching back to the main program.
void RunBody(Interpreter& in, int number) {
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

std::string_view BeforeParen(std::string_view s) { return s.substr(0, s.find('(')); }

// The text inside the parentheses, without the closing one, and a comma after it.
std::string ListAfterParen(std::string_view s) {
  std::size_t open = s.find('(');
  if (open == std::string_view::npos) return {};
  std::string_view inside = s.substr(open + 1);
  if (!inside.empty()) inside.remove_suffix(1);
  return std::string(inside) + ",";
}

}  // namespace

void PretendStatement(Interpreter& in, std::string_view s) {
  HowToContext& c = in.context;
  if (c.in_how_to == 1) {
    c.saved = 1;
    c.saved_number = c.how_to_number;
    c.saved_row = c.how_to_line + 1;
  }
  c.in_how_to = 0;
  std::string upper = common::UpperCase(s.size() > 3 ? s.substr(3) : std::string_view());
  std::string_view name = common::TrimLeft(upper);
  if (in.how_to.count == 0) {
    ReportError(in, kErrorHowToNotFound, in.current_line);
    return;
  }
  std::string args = name.find('(') != std::string_view::npos ? ListAfterParen(s) : std::string();
  name = BeforeParen(name);
  c.in_how_to = 1;
  c.how_to_line = 1;
  c.how_to_number = 0;
  for (int h = 1; h <= in.how_to.count; ++h) {
    const std::string& header = HowToRow(in, h, 0);
    if (BeforeParen(header) != name) continue;
    c.how_to_number = h;
    BindParameters(in, ListAfterParen(header), args);
    RunBody(in, h);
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
