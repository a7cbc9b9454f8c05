// Warnings for the places where the language's rules do what a beginner rarely
// means (`--warn`, `qmark --check`). The rules themselves never change: a warning
// is one line on standard error and nothing else.
//
// A trap is found where the rule acts: the scanners note what they see in a text
// (a dropped minus, a number with E, TOTAL), the statements what they see while
// running (a lost caller, an element outside its array, a background of 8 to 15).
// Under --warn each is reported when its statement runs; under --check the text
// ones are reported while the program's lines are read, and the program never runs.
// Either way a place (line) and kind is reported once.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace interp {

struct Interpreter;

enum class Trap : uint8_t {
  GetName,         // GET X!: the "!" belongs to the name
  MinusDropped,    // -X, -(X): a sign before a name or a bracket is lost
  NumberWithE,     // 1E3: the number stops at E, and E3 is a name
  RemoveTakesAll,  // "HELLO" - "L"!: "-" removes the rest, "!" included
  Capitals,        // a form matched in capitals only, written otherwise
  Total,           // TOTAL(A): element 0 left out
  LostCaller,      // a third level of calls: the outermost caller's way back lost
  OutsideArray,    // an element outside its array's dimensions
  Background,      // a text background of 8 to 15 acts as 0 to 7
};

// One trap found in a text, with what its message names.
struct TrapNote {
  Trap trap;
  std::string detail;  // what was written
  std::string hint;    // what was probably meant (for the kinds whose hint names it)
};

struct WarningState {
  bool enabled = false;                 // --warn: reported as the statements run
  bool checking = false;                // --check: reported as the lines are read
  int checking_line = 0;                // the line being read (0 while the program loads)
  std::set<std::pair<int, Trap>> seen;  // each place and kind reported
};

// The line of the statement running now: in a HOW TO body, the body's own line.
int PlaceOfStatement(const Interpreter& in);

// Reports a trap of the running statement, once for its place and kind (--warn).
void Warn(Interpreter& in, const TrapNote& note);
inline void Warn(Interpreter& in, Trap trap, std::string detail = {}, std::string hint = {}) {
  Warn(in, TrapNote{trap, std::move(detail), std::move(hint)});
}

// A scanner saw a trap in the text it reads: under --check it is the line being read.
void NoteTrap(Interpreter& in, const TrapNote& note);

// The traps a statement's own words show (GET X!, the forms matched in capitals
// only), without running it.
std::vector<TrapNote> StatementTraps(std::string_view s);

}  // namespace interp
