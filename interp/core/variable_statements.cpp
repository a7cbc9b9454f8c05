#include <string>

#include "common/cp437.h"
#include "interp/core/executor.h"
#include "interp/core/interpreter.h"
#include "interp/core/preprocess.h"
#include "interp/core/statements.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"

namespace interp {
namespace {

constexpr int kErrorMissingParameters = 6;
constexpr int kErrorVariableExpected = 8;

}  // namespace

// name = expression: a string variable when "$" follows the name's first character.
void Assignment(Interpreter& in, std::string_view s) {
  std::size_t eq = s.find('=');
  std::string_view name = s.substr(0, eq);
  std::string_view expression = s.substr(eq + 1);
  if (name.find_first_of("!@#%^&*|`~/\\-.':[]{}\"") != std::string_view::npos) {
    ReportError(in, kErrorVariableExpected, in.current_line);
  }
  std::size_t dollar = name.find('$');
  if (dollar != std::string_view::npos && dollar >= 1) {
    Scratch value(in.scratch);
    AppendStringExpression(in, expression, *value);
    SetStringVariable(in, name, std::move(*value));
  } else {
    SetNumericVariable(in, name, EvaluateNumericExpression(in, expression));
  }
}

// INC name / DEC name
void IncStatement(Interpreter& in, std::string_view u, float step) {
  std::string name(u.size() > 4 ? u.substr(4) : std::string_view());
  SetNumericVariable(in, name, EvaluateNumericTerm(in, name) + step);
}

// PREPARE name(d1) / PREPARE name(d1, d2)
void PrepareStatement(Interpreter& in, std::string_view u) {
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
  std::string statement = ShortenKeywords(in, EvaluateStringExpression(in, t));
  ExecuteStatement(in, statement);
}

}  // namespace interp
