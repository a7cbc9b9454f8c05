// USE and ERASE, and the mouse pointer switches.
#pragma once

#include <string_view>

namespace interp {

struct Interpreter;

// USE VGA | USE TEXT | USE colour | USE BACKGROUND colour (the text after "USE").
void UseStatement(Interpreter& in, std::string_view argument);
// ERASE SCREEN | ERASE MOUSE (the text after "ERASE ").
void EraseStatement(Interpreter& in, std::string_view argument);

void MouseShow(Interpreter& in);
void MouseHide(Interpreter& in);

}  // namespace interp
