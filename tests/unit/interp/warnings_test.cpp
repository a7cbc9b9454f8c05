/*
 * Checks which traps are noted for a statement or a numeric expression, and how repeated warnings
 * are held back. Table rows go through ExpectNotes, which wants either no note or exactly one with
 * the given kind, detail and hint. Statement traps come straight from the text, while numeric
 * traps are read from a compiled plan in a World with warnings enabled. The last tests call Warn
 * and NoteTrap directly and count what was recorded.
 */
#include "interp/diag/warnings.h"

#include <gtest/gtest.h>

#include "interp/expr/evaluators.h"
#include "tests/unit/interp/world.h"

namespace interp {
namespace {

// The defaults let a row that expects no note give just its text and false; the remaining fields
// are then not compared.
struct Case {
  const char* text;
  bool found;
  Trap trap = Trap::GetName;
  const char* detail = "";
  const char* hint = "";
};

void ExpectNotes(const std::vector<TrapNote>& notes, const Case& c) {
  if (!c.found) {
    EXPECT_TRUE(notes.empty()) << c.text << ": " << (notes.empty() ? "" : notes[0].detail);
    return;
  }
  // The assertion leaves this helper on a wrong count, so notes[0] below is not read from an empty
  // list. It needs a void function, and the caller's loop goes on with the next row.
  ASSERT_EQ(notes.size(), 1u) << c.text;
  EXPECT_EQ(notes[0].trap, c.trap) << c.text;
  EXPECT_EQ(notes[0].detail, c.detail) << c.text;
  EXPECT_EQ(notes[0].hint, c.hint) << c.text;
}

TEST(Warnings, StatementWordsShowGetNamesAndFormsInCapitalsOnly) {
  // Case matters in the later words of a form, not in the first: "STRING upper" is noted and
  // "string UPPER" is not. For GET the "!" must touch the name, and a "do" inside quotes does not
  // count.
  const Case cases[] = {
      {"GET X!", true, Trap::GetName, "X!", "X"},
      {"GET NAME$! AS 5", true, Trap::GetName, "NAME$!", "NAME$"},
      {"get x!", true, Trap::GetName, "X!", "X"},
      {"GET X !", false},
      {"GET X LIMIT !?", false},
      {"GET ! X", false},
      {"STRING upper N$", true, Trap::Capitals, "STRING upper", "STRING UPPER"},
      {"string Length N$", true, Trap::Capitals, "string Length", "STRING LENGTH"},
      {"string UPPER N$", false},
      {"DRAW refresh screen", true, Trap::Capitals, "DRAW refresh screen", "DRAW REFRESH SCREEN"},
      {"draw REFRESH SCREEN", false},
      {"LOAD sprite 1 S$", true, Trap::Capitals, "LOAD sprite", "LOAD SPRITE"},
      {"SOUND  wav 2", true, Trap::Capitals, "SOUND  wav", "SOUND WAV"},
      {"sound WAV 2", false},
      {"DRAW TRIANGLE (0, 0) TO (1, 1) to (2, 2)", true, Trap::Capitals, "DRAW TRIANGLE ... to",
       "TO"},
      {"draw triangle (0, 0) TO (1, 1) TO (2, 2)", false},
      {"if X = 1 do SAY 2", true, Trap::Capitals, "if ... do", "IF ... DO"},
      {"IF X = 1 do SAY 2", true, Trap::Capitals, "if ... do", "IF ... DO"},
      {"IF A$ = \"x do y\"", false},
      {"resource \"A.RES\"", true, Trap::Capitals, "resource", "RESOURCE"},
      {"skip to OUT", true, Trap::Capitals, "skip to", "SKIP TO"},
      {"SKIP TO OUT", false},
      {"SAY 5", false},
  };
  for (const Case& c : cases) ExpectNotes(StatementTraps(c.text), c);
}

TEST(Warnings, NumericScansShowDroppedMinusesAndNumbersWithE) {
  // A minus is noted where it is a sign before a name, function or group; between two operands or
  // before a number it is not. In "A - -B" just the second one is reported. The hint for a number
  // with E is its value written out, as 1.5E3 gives 1500.
  const Case cases[] = {
      {"-X", true, Trap::MinusDropped, "-X", "X"},
      {"3*-X", true, Trap::MinusDropped, "-X", "X"},
      {"A - -B", true, Trap::MinusDropped, "-B", "B"},
      {"-ABS(X)", true, Trap::MinusDropped, "-ABS(X)", "ABS(X)"},
      {"-(X+1)", true, Trap::MinusDropped, "-(", "(...)"},
      {"1E3", true, Trap::NumberWithE, "1E3", "1000"},
      {"Y + 1.5E3", true, Trap::NumberWithE, "1.5E3", "1500"},
      {"2E+07", true, Trap::NumberWithE, "2E+07", "20000000"},
      {"1.5e-3", true, Trap::NumberWithE, "1.5E-3", ".0015"},
      {"1E+20", false},  // as the system writes it: read as it stands
      {"A - B", false},
      {"-5", false},
      {"0 - X", false},
      {"2EX", false},
      {"X = -1", false},  // a condition: its sides are scanned when it is planned
  };
  for (const Case& c : cases) {
    testing::World w;
    w.in.warnings.enabled = true;  // a plan keeps its traps for --warn alone
    ExpectNotes(NumericExpressionPlan(w.in, c.text)->traps, c);
  }
}

TEST(Warnings, APlaceAndKindIsReportedOnce) {
  testing::World w;
  w.in.warnings.enabled = true;
  w.in.current_line = 3;
  Warn(w.in, Trap::Total, "TOTAL(A)");
  Warn(w.in, Trap::Total, "TOTAL(A)");
  Warn(w.in, Trap::MinusDropped, "-X", "X");
  EXPECT_EQ(w.in.warnings.seen.size(), 2u);
  w.in.current_line = 4;
  Warn(w.in, Trap::Total, "TOTAL(A)");
  EXPECT_EQ(w.in.warnings.seen.size(), 3u);
}

TEST(Warnings, NothingIsReportedWithoutWarnOrCheck) {
  testing::World w;
  // The line is set as in the test above, so the warnings switch left at its default is what keeps
  // the record empty, for Warn and NoteTrap alike.
  w.in.current_line = 3;
  Warn(w.in, Trap::Total, "TOTAL(A)");
  NoteTrap(w.in, {Trap::Total, "TOTAL(A)", {}});
  EXPECT_EQ(w.in.warnings.seen.size(), 0u);
}

}  // namespace
}  // namespace interp
