// Loading a program: reading the file into the line store, then the processing pass.
#pragma once

#include <string>
#include <vector>

namespace platform::bound {
struct BoundFile;
}

namespace interp {

struct Interpreter;

// Runs both passes over the file's lines (code page 437, as platform::program_text
// reads them); the tables of the program are filled.
void LoadProgram(Interpreter& in, std::vector<std::string> file_lines);

// The lines of a bound program, decoded from its physical lines as its file's bytes
// were, so that it loads exactly as its file did.
std::vector<std::string> ReadBoundProgram(const platform::bound::BoundFile& file);

}  // namespace interp
