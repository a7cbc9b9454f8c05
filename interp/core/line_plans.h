// What the block walkers and the executor decide from one line of the program, made
// once per line instead of on every pass over it. Invariants:
// - A plan describes exactly the text its line holds now: the line store and the HOW TO
//   table carry a version that every rewrite of an entry changes (LineStore::Slot, the
//   loader), and a plan made under another version is made again. The statement plan
//   comes from the plans by text, so a line rewritten to an earlier text gets the
//   earlier plan back, and every statement still behaves as if its text were read
//   afresh.
// - Each test a walker makes of a line is one bit, decided by the same text test the
//   walker made before; the walkers differ in letter case and in prefix or whole-word
//   matching, so the bits keep those differences instead of merging them.
// - A reference to a line plan is good until the next statement runs (a statement may
//   rewrite lines or grow the store): read what is needed first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interp/core/line_store.h"
#include "interp/core/statement_plan.h"

namespace interp {

struct Interpreter;

struct LinePlan {
  enum Bit : uint16_t {
    kEmpty = 1 << 0,           // no text
    kCycle = 1 << 1,           // the CYCLE marker the loader leaves
    kSkipLoopWord = 1 << 2,    // "SKIP LOOP", any letter case
    kSkipToExact = 1 << 3,     // starts "SKIP TO ", as written
    kSkipToPrefix = 1 << 4,    // starts "SKIP TO ", any letter case
    kSkipLoopPrefix = 1 << 5,  // starts "SKIP LOOP", any letter case
    kLearnWord = 1 << 6,       // "LEARN", any letter case
    kDoneExact = 1 << 7,       // "DONE", as written
    kDoneWord = 1 << 8,        // "DONE", any letter case
    kOtherwiseWord = 1 << 9,   // "OTHERWISE", any letter case
    kIfPrefix = 1 << 10,       // starts "IF ", any letter case
    kLoopPrefix = 1 << 11,     // starts "LOP" (a LOOP header), any letter case
    kBodyEnd = 1 << 12,        // "SKIP SUB" or "LEARN" after leading blanks, any case
  };
  uint16_t bits = kEmpty;
  // Where the walk past the lines of a failed IF ends when it starts from this line,
  // found by the first such walk (if_statement.cpp). It depends only on the lines
  // after this one, so it holds while the plan does.
  enum class SkipEnd : uint8_t { Unknown, Done, Otherwise, Limit };
  mutable SkipEnd skip_end = SkipEnd::Unknown;
  mutable int32_t skip_end_at = 0;
  uint64_t version = 0;  // of the store when the plan was made; 0: never made
  // The statement the line holds: none exactly when the line is empty.
  std::shared_ptr<StatementPlan> statement;

  bool Has(uint16_t bit) const { return (bits & bit) != 0; }
  // The text after the first `n` characters (SKIP TO's label).
  std::string_view TextAfter(std::size_t n) const;
};

struct LinePlans {
  static constexpr std::size_t kRowsPerBody = HowToTable::kBodyRows + 1;
  std::vector<LinePlan> main;    // by line number
  std::size_t main_count = 0;    // main.size(), kept as every step of a walk asks
  std::vector<LinePlan> bodies;  // row r of subprogram n at n * kRowsPerBody + r
  // Statement plans of lines rewritten to other text, which only the line held: one
  // of them may be running still. They go with the program.
  std::vector<std::shared_ptr<StatementPlan>> retired;
};

// Makes the plan of line `index` of the main program, or of row `row` of subprogram
// `number`, anew (walk.h finds the ones already made). An entry outside the store or
// the table is an empty line.
const LinePlan& MakeMainLinePlan(Interpreter& in, int index);
const LinePlan& MakeBodyLinePlan(Interpreter& in, int number, int row);
// The plan of every line that lies outside.
const LinePlan& EmptyLinePlan();

}  // namespace interp
