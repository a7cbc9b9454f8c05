// Loading a program: reading the file into the line store, then the processing pass.
#pragma once

#include <string>
#include <vector>

namespace interp {

struct Interpreter;

// Runs both passes over the file's lines (code page 437, as platform::program_text
// reads them); the tables of the program are filled.
void LoadProgram(Interpreter& in, std::vector<std::string> file_lines);

}  // namespace interp
