// The keyboard line editor of GET (and of Immediate mode).
#pragma once

#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

// Reads a line of at most `maximum` characters (0: only Enter; below 0: one key),
// refusing the characters of `forbidden` with a beep. Esc gives empty text.
std::string ReadLine(Interpreter& in, std::string_view prompt, int maximum,
                     std::string_view forbidden);

}  // namespace interp
