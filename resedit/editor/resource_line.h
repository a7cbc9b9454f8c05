// Where a program names its resource file: a line whose first eight characters,
// upper-cased, are "RESOURCE"; the name is the rest of the line without its leading
// blanks and without its first and last character (the quotes). The last such line
// wins.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace resedit {

std::string ResourceNameOfLine(std::string_view line);  // empty when the line names none

// The name the program's last RESOURCE line gives; empty when it has none.
std::string FindResourceFileName(const std::vector<std::string>& program_lines);

}  // namespace resedit
