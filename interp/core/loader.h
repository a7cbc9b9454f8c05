// Loading a program: reading the file into the line store, then the processing pass.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::bound {
struct BoundFile;
}

namespace interp {

struct Interpreter;

// Runs both passes over the file's bytes; the tables of the program are filled.
void LoadProgram(Interpreter& in, std::string_view file_bytes);

// The physical lines of a program file: a line ends at a carriage return (a line feed
// after it is skipped) or at a line feed; Ctrl-Z ends the file.
std::vector<std::string> SplitProgramLines(std::string_view file_bytes);

// The program text of a bound program, made of its physical lines, so that it loads
// exactly as its file did.
std::string ReadBoundProgram(const platform::bound::BoundFile& file);

}  // namespace interp
