#include <algorithm>

#include "common/cp437.h"
#include "common/number_text.h"
#include "interp/core/interpreter.h"
#include "interp/core/preprocess.h"
#include "interp/core/statements.h"
#include "interp/expr/evaluators.h"
#include "interp/expr/numeric_expression.h"
#include "interp/expr/string_expression.h"
#include "interp/media/display.h"

namespace interp {

namespace {

std::string_view SayOperand(std::string_view s) {
  return s.size() > 4 ? s.substr(4) : std::string_view();
}
bool IsText(std::string_view a) {
  return a.find_first_of("\"$") != std::string_view::npos;
}

}  // namespace

// SAY expression: a text when it holds a quotation mark or "$", else a number;
// each "!" outside quotes after a number ends a line.
void SayStatement(Interpreter& in, std::string_view s) {
  std::string_view a = SayOperand(s);
  if (IsText(a)) {
    SayText(in, EvaluateStringExpression(in, a), 0);
    return;
  }
  if (a == "!") {
    SayText(in, "", 1);
    return;
  }
  std::string outside = TextOutsideQuotes(a);
  auto line_ends = uint8_t(std::count(outside.begin(), outside.end(), '!'));
  SayText(in, common::NumberTextTrimmed(EvaluateNumericExpression(in, a)), 0);
  for (int i = 0; i < line_ends; ++i) SayText(in, "", 1);
}

void PlanSayOperand(Interpreter& in, std::string_view s) {
  std::string_view a = SayOperand(s);
  if (IsText(a)) {
    StringExpressionPlan(in, a);
  } else if (a != "!") {
    NumericExpressionPlan(in, a);
  }
}

// SAY AT row, column: moves the cursor when the place is on the screen.
void SayAtStatement(Interpreter& in, std::string_view s) {
  std::string_view a = s.size() > 4 ? s.substr(4) : std::string_view();
  std::size_t comma = a.find(',');
  std::string row_text = common::UpperCase(a.substr(0, comma));
  std::string column_text =
      comma == std::string_view::npos ? std::string() : common::UpperCase(a.substr(comma + 1));
  int row = common::RoundToInt(EvaluateNumericExpression(in, row_text));
  int column = common::RoundToInt(EvaluateNumericExpression(in, column_text));
  if (row >= 1 && row <= 25 && column >= 1 && column <= 80)
    SetCursor(in, float(row), float(column));
}

}  // namespace interp
