// Shared between the numeric scanner and the term evaluator.
#pragma once

#include <string_view>

namespace interp {

// The scanner's mark for a "-" that subtracts, where a joined term must keep that
// meaning when it is scanned again by itself.
constexpr char kSubtractionMark = '\x01';

// True when the term evaluator hands `term` back to the expression scanner: it holds
// an operator character outside parentheses.
bool TermRescansItself(std::string_view term);

}  // namespace interp
