// The coordinate pairs of the drawing statements: "(x, y)" and what follows it.
#pragma once

#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

struct Point {
  float x = 0, y = 0;  // as evaluated; rounded where they are used
  std::string rest;
};

// `t` begins with "(": x before the first comma; y after it, up to the first ")";
// `rest` the text after that ")", trimmed. A pair without its ")" is the
// illegal-function-call fault, naming `statement`.
Point ParsePoint(Interpreter& in, std::string_view t, std::string_view statement);

// The same without the opening "(" (already dropped), and with the rest left as it is.
Point ParsePointBody(Interpreter& in, std::string_view t, std::string_view statement);

// DRAW POINT's "(x, y)": the first and last characters are the parentheses; without a
// comma, error 6 and (0, 0).
Point ParsePointArgs(Interpreter& in, std::string_view t);

// The coordinates after a sprite or picture number: "(x, y)", or (0, 0) when the text
// from its "(" holds no comma.
Point OptionalPoint(Interpreter& in, std::string_view from_paren, std::string_view statement);

}  // namespace interp
