// Loading a program: reading the file into the line store, then the processing pass.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::bound {
struct BoundFile;
}

namespace interp {

struct Interpreter;

// A program's file name as a run opens it: ".QM" added to a name without a point.
std::string WithProgramExtension(std::string name);

// Reads the program file `name` (".QM" added to a name without a point) as
// platform::program_text reads it; nothing when it cannot be opened or read.
std::optional<std::vector<std::string>> ReadProgramFile(std::string& name);

// Runs both passes over the file's lines (code page 437, as platform::program_text
// reads them); the tables of the program are filled.
void LoadProgram(Interpreter& in, std::vector<std::string> file_lines);

// The lines of a bound program, decoded from its physical lines as its file's bytes
// were, so that it loads exactly as its file did.
std::vector<std::string> ReadBoundProgram(const platform::bound::BoundFile& file);

}  // namespace interp
