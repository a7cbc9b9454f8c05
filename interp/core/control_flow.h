// The block statements: each walks the lines of its block itself.
#pragma once

#include <string_view>

namespace interp {

struct Interpreter;

void IfStatement(Interpreter& in, std::string_view s);
void LoopStatement(Interpreter& in, std::string_view s);
void PretendStatement(Interpreter& in, std::string_view s);

}  // namespace interp
