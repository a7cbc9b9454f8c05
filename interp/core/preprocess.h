// The per-line rewrites of loading: keyword short forms, colour names, continuation
// lines, text macros, labels, comments.
#pragma once

#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

void PreprocessLine(Interpreter& in, std::string& line, int index);
std::string ShortenKeywords(Interpreter& in, std::string_view s);
void StripComment(std::string& line);
std::string TextOutsideQuotes(std::string_view text);

}  // namespace interp
