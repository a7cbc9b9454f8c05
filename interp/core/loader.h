// Loading a program: reading the file into the line store, then the processing pass.
#pragma once

#include <string_view>

namespace interp {

struct Interpreter;

// Runs both passes over the file's bytes; the tables of the program are filled.
void LoadProgram(Interpreter& in, std::string_view file_bytes);

}  // namespace interp
