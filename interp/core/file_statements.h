#pragma once

#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

void FileStatement(Interpreter& in, std::string_view s);
void SayToFileStatement(Interpreter& in, std::string_view s);

enum class DataLine { Read, AtEnd, NotOpen };
// The next line of the data file for GET ... FROM FILE, cut to `longest` characters;
// a file not open for reading is error 75.
DataLine ReadDataLine(Interpreter& in, std::string& line, std::size_t longest);

// Every file the program opened (the data file) is closed.
void CloseProgramFiles(Interpreter& in);

}  // namespace interp
