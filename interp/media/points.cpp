/*
 * Cuts coordinate pairs out of statement text and evaluates both halves as numeric expressions.
 * ParsePointBody does the splitting; ParsePoint drops the "(" for it and trims what follows, and
 * OptionalPoint goes through ParsePoint unless the pair may be left out. ParsePointArgs splits on
 * its own, by the outer parentheses.
 */
#include "interp/media/points.h"

#include "common/cp437.h"
#include "interp/core/interpreter.h"
#include "interp/diag/error_numbers.h"
#include "interp/expr/numeric_expression.h"

namespace interp {
namespace {

[[noreturn]] void MissingParenthesis(Interpreter& in, std::string_view statement) {
  IllegalFunctionCall(in, std::string(statement) + ": a coordinate pair lacks its \")\"");
}

}  // namespace

Point ParsePointBody(Interpreter& in, std::string_view t, std::string_view statement) {
  std::size_t comma = t.find(',');
  std::size_t close = t.find(')');
  if (comma == std::string_view::npos || close == std::string_view::npos)
    MissingParenthesis(in, statement);
  Point p;
  p.x = EvaluateNumericExpression(in, t.substr(0, comma));
  // y: at most as many characters as stand before the first ")", cut before a ")".
  std::string_view after = t.substr(comma + 1);
  // For "10,20) - (5,6)" the first ")" is at 5, so six characters, "20) - ", are taken and then
  // cut to "20"; the rest is " - (5,6)".
  std::string_view y = after.substr(0, close + 1);
  y = y.substr(0, y.find(')'));
  p.y = EvaluateNumericExpression(in, y);
  std::size_t end = after.find(')');
  // Reached when the only ")" stands before the comma, as in "A(1),2", which passes the first
  // check.
  if (end == std::string_view::npos) MissingParenthesis(in, statement);
  p.rest = std::string(after.substr(end + 1));
  return p;
}

Point ParsePoint(Interpreter& in, std::string_view t, std::string_view statement) {
  Point p = ParsePointBody(in, t.substr(1), statement);
  p.rest = std::string(common::Trim(p.rest));
  return p;
}

Point ParsePointArgs(Interpreter& in, std::string_view t) {
  std::string_view inside = t.size() >= 2 ? t.substr(1, t.size() - 2) : std::string_view();
  std::size_t comma = inside.find(',');
  Point p;
  if (comma == std::string_view::npos) {
    ReportError(in, kErrorMissingParameters, in.current_line);
    return p;
  }
  // Everything after the comma is y, so "(1,A(2))" gives "A(2)" whole.
  p.x = EvaluateNumericExpression(in, inside.substr(0, comma));
  p.y = EvaluateNumericExpression(in, inside.substr(comma + 1));
  return p;
}

Point OptionalPoint(Interpreter& in, std::string_view from_paren, std::string_view statement) {
  if (!from_paren.empty() && from_paren[0] == '(' &&
      from_paren.find(',') == std::string_view::npos) {
    return Point{};
  }
  return ParsePoint(in, from_paren, statement);
}

}  // namespace interp
