/*
 * Evaluates string expressions in a World and compares the resulting text, from literals and joins
 * to functions and built-in names. The tables share one World per test, so variables set at the
 * top serve each row. Further tests cover string statements that change variables, the helper that
 * blanks nested parentheses, and a nesting depth that must end the run with a message.
 */
#include "interp/expr/string_expression.h"

#include <gtest/gtest.h>

#include "interp/expr/numeric_expression.h"
#include "interp/expr/variable_store.h"
#include "platform/process_end.h"
#include "tests/unit/interp/world.h"

namespace interp {
namespace {

struct Case {
  const char* expression;
  const char* value;
};

TEST(StringExpression, JoinsLiteralsAndTerms) {
  testing::World w;
  SetStringVariable(w.in, "A$", "abc");
  SetStringVariable(w.in, "N$", "Ann");
  SetNumericVariable(w.in, "X", 5);
  SetNumericVariable(w.in, "M", -2);
  // "-" removes each occurrence of its right side, so HELLO without L is HEO. "!" adds a carriage
  // return, and a comma ends the expression, leaving "two" unread. With one argument STRING$ takes
  // it as a character code, so 66 gives a single B.
  const Case cases[] = {
      {"\"\"", ""},
      {"\"say \"\"hi\"\"\"", "say \"hi\""},
      {"\"a\" + \"b\"; \"c\" & \"d\"", "abcd"},
      {"\"a\"!\"b\"", "a\rb"},
      {"\"one\", \"two\"", "one"},
      {"\"HELLO\" - \"L\"", "HEO"},
      {"\"HI\" + N$ - \"n\"", "HIA"},
      {"\"HI\" TO", "HI"},
      {"\"HI\" FILE", "HI"},
      {"\"[\" + X + \"]\"", "[ 5]"},  // a number before a blank keeps its sign place
      {"\"[\"+X+\"]\"", "[5]"},
      {"\"[\" + M + \"]\"", "[-2]"},
      {"STRLEN(A$)", "3"},
      {"\"[\" + STRLEN(A$) + \"]\"", "[ 3]"},
      {"\"[\"+STRLEN(A$)+\"]\"", "[3]"},
      {"STRLEN(A$) + \"!\"", " 3!"},
      {"\"n=\" + 1/4", "n=.25"},
      {"A$!", "abc\r"},
      {"LEFTMOST$(A$, 2)", "ab"},
      {"RIGHTMOST$(A$, 2) + \"]\"", "bc]"},
      {"LEFTMOST$(A$,2)", "ab"},
      {"LEFTMOST$(A$, 99)", "abc"},
      {"PARSE$(A$)", ""},
      {"STRING$(3, \"x\")", "XXX"},
      {"STRING$(2, 65)", "AA"},
      {"STRING$(66)", "B"},
      {"STRING$(-1, \"x\")", ""},
      {"STRING$(2, \"\")", ""},
      {"ESC$", "\x1B"},
      {"ENTER$", "\r"},
      {"TIME$", "12:00:00"},
      {"DATE$", "01-01-2000"},
      {"NOSUCH$", ""},
      {"&A$", " 2"},
      {"&ZZ$", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EvaluateStringExpression(w.in, c.expression), std::string(c.value)) << c.expression;
  }
  // The value starts with a NUL, so it needs an explicit length of 2; as a C string in the table
  // it would compare as empty.
  EXPECT_EQ(EvaluateStringExpression(w.in, "UP$"), std::string("\0H", 2));
}

TEST(StringExpression, WordsOfAText) {
  testing::World w;
  SetStringVariable(w.in, "S$", "the quick  brown fox");
  // Index 0 counts the non-empty words, 4 here, but the other indexes also count the empty word
  // between the two blanks, so "fox" is number 5. A text without blanks comes back whole even for
  // index 3.
  const Case cases[] = {
      {"WORD$(S$, 0)", "4"},        {"WORD$(S$, 1)", "the"},   {"WORD$(S$, 2)", "quick"},
      {"WORD$(S$, 3)", ""},         {"WORD$(S$, 4)", "brown"}, {"WORD$(S$, 5)", "fox"},
      {"WORD$(S$, 6)", ""},         {"WORD$(\"\", 0)", "0"},   {"WORD$(\"one\", 0)", "1"},
      {"WORD$(\"one\", 3)", "one"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EvaluateStringExpression(w.in, c.expression), c.value) << c.expression;
}

TEST(StringExpression, VariablesHideBuiltInsAndStatementsWork) {
  testing::World w;
  SetStringVariable(w.in, "TIME$", "mine");
  EXPECT_EQ(EvaluateStringExpression(w.in, "TIME$"), "mine");
  SetStringVariable(w.in, "NAME$", "ann");
  // UPPER rewrites the variable in place, whereas LENGTH leaves its result in the numeric variable
  // RETURN.
  ExecuteStringStatement(w.in, "UPPER NAME$");
  EXPECT_EQ(*FindStringVariable(w.in, "name$"), "ANN");
  ExecuteStringStatement(w.in, "LENGTH NAME$");
  EXPECT_EQ(*FindNumericVariable(w.in, "RETURN"), 3);
}

TEST(BlankNested, KeepsOnlyTheTopLevel) {
  EXPECT_EQ(BlankNested("A$, 2", 0), "A$, 2");
  // The text keeps its length, so the top-level comma stays at offset 6. "(" raises the depth
  // before it is tested and is blanked; ")" lowers it first and is kept.
  EXPECT_EQ(BlankNested("F(1,2), 3", 0), "F    ), 3");
  EXPECT_EQ(BlankNested("a) b", 0), "a   ");  // an unpartnered ")" wraps the depth
  // The second argument is the deepest level kept: with 1 the outer group survives and just "(2"
  // is blanked.
  EXPECT_EQ(BlankNested("F(1,(2)),3", 1), "F(1,  )),3");
}

}  // namespace
}  // namespace interp

namespace interp {
namespace {

// Each "-" evaluates the rest by itself: a text of many of them ends the run with
// a message instead of overflowing the stack.
TEST(StringExpression, DeepNestingEndsTheRunCleanly) {
  testing::World w;
  std::string e;
  for (int i = 0; i < 200000; ++i) e += "\"a\" - ";
  e += "\"a\"";
  EXPECT_THROW(EvaluateStringExpression(w.in, e), platform::ProcessEnd);
  EXPECT_NE(w.pc.stream.find("nested too deeply"), std::string::npos);
}

}  // namespace
}  // namespace interp
