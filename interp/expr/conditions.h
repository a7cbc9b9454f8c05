// Conditions: comparisons of texts or numbers joined by " OR " and " AND ".
#pragma once

#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

// Whether the condition holds.
bool EvaluateCondition(Interpreter& in, std::string_view condition);
float RoughlyEqualNumbers(float a, float b);
float RoughlyEqualTexts(std::string_view a, std::string_view b);

}  // namespace interp
