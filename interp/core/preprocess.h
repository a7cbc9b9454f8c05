// The per-line rewrites of loading: keyword short forms, colour names, continuation
// lines, text macros, labels, comments.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace interp {

struct Interpreter;

// What a line ending in "_" goes on with, one part at each call.
using NextPart = std::function<std::string()>;

// Rewrites entry `index`'s text `line`; a continuation takes the entries after it.
void PreprocessLine(Interpreter& in, std::string& line, int index);
// The same for a line typed at the prompt: a continuation takes the next typed
// lines from `next_typed`, and the program's entries stay as they are.
void PreprocessTypedLine(Interpreter& in, std::string& line, const NextPart& next_typed);
// The statement with its keywords replaced by their internal keys (internal_keys.h).
// Not a pure rewrite: a RESOURCE statement is done here and now, its expression
// evaluated into the run's resource file name, and its line becomes empty.
std::string ShortenKeywords(Interpreter& in, std::string_view s);
void StripComment(std::string& line);
std::string TextOutsideQuotes(std::string_view text);

}  // namespace interp
