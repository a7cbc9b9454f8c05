// Numeric expressions: one left-to-right scanner with one accumulator, all operators
// of one precedence, one level of parentheses; names and functions are terms.
#pragma once

#include <string_view>

namespace interp {

struct Interpreter;

float EvaluateNumericExpression(Interpreter& in, std::string_view expression);
float EvaluateNumericTerm(Interpreter& in, std::string_view term);

struct MouseReading {
  int right = 0, left = 0;
  int row_or_y = 0, column_or_x = 0;
};
MouseReading ReadMouseCells(Interpreter& in);   // rows and columns from 1
MouseReading ReadMousePixels(Interpreter& in);  // y and x as the driver reports them

}  // namespace interp
