// Stepping through the program for the block walkers: the next line comes from the
// main program or, while a HOW TO body runs, from the body. The choice is made anew
// at every step, so SKIP SUB or a jump in the middle of a block switches the walk.
#pragma once

#include <algorithm>
#include <string>

#include "common/cp437.h"
#include "interp/core/interpreter.h"

namespace interp {

inline bool InBody(const Interpreter& in) { return in.context.in_how_to == 1; }

// Row `row` of subprogram `number`; empty outside the table.
inline const std::string& HowToRow(const Interpreter& in, int number, int row) {
  static const std::string kEmpty;
  if (number < 1 || number > in.how_to.count || row < 0 || row > HowToTable::kBodyRows) return kEmpty;
  return in.how_to.subprograms[std::size_t(number)].rows[std::size_t(row)];
}

// Advances to the next line and returns it.
inline const std::string& Advance(Interpreter& in) {
  if (InBody(in)) return HowToRow(in, in.context.how_to_number, ++in.context.how_to_line);
  return in.lines.At(++in.current_line);
}

// A line the walk passes without running it. A line that runs ticks in the executor;
// every other one ticks here, so a walk that runs nothing (an empty loop, a long
// stretch of lines skipped) still comes to the checks.
inline void PassLine(Interpreter& in) { platform::PassTick(in.machine); }

// Advances over a line that the walk only looks at.
inline const std::string& AdvancePast(Interpreter& in) {
  PassLine(in);
  return Advance(in);
}

// Quick tests of a line against the words the walkers look for (most lines are
// none of them).
inline bool IsExactly(const std::string& line, std::string_view word) {
  return line.size() == word.size() && std::string_view(line) == word;
}
inline bool IsWord(const std::string& line, std::string_view upper_word) {
  return line.size() == upper_word.size() && common::EqualsUpper(line, upper_word);
}
inline bool BeginsWith(const std::string& line, std::string_view upper_prefix) {
  return line.size() >= upper_prefix.size() &&
         common::UpperCaseByte(uint8_t(line[0])) == uint8_t(upper_prefix[0]) &&
         common::StartsWithUpper(line, upper_prefix);
}

// The walk of the main program has reached the last entry of the line store, or
// gone past it.
inline bool AtEndOfStore(const Interpreter& in) {
  return in.current_line >= std::max(LineStore::kMinimumEntries, in.lines.LastEntry());
}
inline bool PastEndOfStore(const Interpreter& in) {
  return in.current_line > std::max(LineStore::kMinimumEntries, in.lines.LastEntry());
}

}  // namespace interp
