// Items of the program's resource file, read by the statements that use them.
#pragma once

#include <optional>
#include <string>

namespace interp {

struct Interpreter;

// The data of entry `number` (rounded) of the file the program's RESOURCE line names.
// Without such a file, or when it is not a resource file, reports error 200 and
// gives nothing.
std::optional<std::string> ReadResource(Interpreter& in, float number);

}  // namespace interp
