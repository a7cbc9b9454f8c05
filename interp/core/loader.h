// Loading a program: reading the file into the line store, then the processing pass.
#pragma once

#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

// Reads the program file `name` (".QM" added to a name without a point) whole;
// false when it cannot be opened or read.
bool ReadProgramFile(std::string& name, std::string& bytes);

// Runs both passes over the file's bytes; the tables of the program are filled.
void LoadProgram(Interpreter& in, std::string_view file_bytes);

}  // namespace interp
