// String expressions: a left-to-right scan that copies literals, evaluates terms
// and joins them, and the string functions and the STRING statement.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

// The most characters a text holds. A text joined past it ends the run with the
// illegal-function-call fault, so no statement builds a text without bound.
constexpr std::size_t kLongestText = std::size_t{1} << 20;
[[noreturn]] void TextTooLong(Interpreter& in);
inline void CheckTextLength(Interpreter& in, std::size_t length) {
  if (length > kLongestText) TextTooLong(in);
}

std::string EvaluateStringExpression(Interpreter& in, std::string_view expression);
// Appends the value to `out` (the hot path: no temporary text).
void AppendStringExpression(Interpreter& in, std::string_view expression, std::string& out);

std::string EvaluateStringTerm(Interpreter& in, std::string_view term);
void AppendStringTerm(Interpreter& in, std::string_view term, std::string& out);

// The text with everything nested deeper than `level` in brackets blanked (same length).
std::string BlankNested(std::string_view text, uint8_t level);

// STRING UPPER name$ / STRING LENGTH term (the text after "STRING ").
void ExecuteStringStatement(Interpreter& in, std::string_view statement);

}  // namespace interp
