// Running statements: the run loop, the dispatch of one statement, WHEN handlers
// and the word splitter.
#pragma once

#include <string_view>

namespace interp {

struct Interpreter;

void RunProgram(Interpreter& in);
void ExecuteStatement(Interpreter& in, std::string_view statement);
void CheckWhenHandlers(Interpreter& in);

// Fills the word list (entries 1 .. count) and returns the count.
int SplitWords(Interpreter& in, std::string_view text);

}  // namespace interp
