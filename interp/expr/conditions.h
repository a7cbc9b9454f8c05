// Conditions: comparisons of texts or numbers joined by " OR " and " AND ".
#pragma once

#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

// 1 for true, 0 for false.
float EvaluateCondition(Interpreter& in, std::string_view condition);
float RoughlyEqualNumbers(float a, float b);
float RoughlyEqualTexts(std::string_view a, std::string_view b);

}  // namespace interp
