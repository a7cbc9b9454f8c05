#include "interp/expr/numeric_expression.h"

#include <gtest/gtest.h>

#include <cmath>

#include "interp/expr/variable_store.h"
#include "tests/unit/interp/world.h"

namespace interp {
namespace {

struct Case {
  const char* expression;
  float value;
};

TEST(NumericExpression, ScansLeftToRightWithOneAccumulator) {
  const Case cases[] = {
      {"7", 7},        {"7.0", 7},       {"", 0},        {"2+3*4", 20},      {"(2+3)*4", 20},
      {"4*(2+3)", 20}, {"(1+(2*3))", 9}, {"3-2", 1},     {"3*-2", -6},       {"7\\2", 72},
      {"(2+3", 2},     {"10-4-3", 3},    {"2^3^2", 64},  {"2*+3", 3},        {"7 % 3", 1},
      {"-7 % 3", -1},  {"1/4", 0.25f},   {"-5", -5},     {"  5  ", 5},       {"1E+20", 1e20f},
      {"3 = 3", 1},    {"2 < 1", 0},     {"HOCKEY", -1}, {"UP + DOWN", 152}, {"()-1", 0},
      {"(5)-2", 3},    {"1 2", 12},
  };
  for (const Case& c : cases) {
    testing::World w;
    EXPECT_EQ(EvaluateNumericExpression(w.in, c.expression), c.value) << c.expression;
  }
}

TEST(NumericExpression, NamesCarrySevenDigitsAndJoinOneLetterGroups) {
  testing::World w;
  SetNumericVariable(w.in, "x", 2);
  SetNumericVariable(w.in, "A", 3);
  SetNumericVariable(w.in, "B", 4);
  SetNumericVariable(w.in, "C", 5);
  SetNumericVariable(w.in, "big", 16777215);
  const Case cases[] = {
      {"X + A*(B+C)", 29},    // the one-letter group is a term of its own
      {"X + A * (B+C)", 45},  // with blanks nothing is joined
      {"-X", 2},              // a sign before a name is lost
      {"A 5", 35},            // digits after a name's value join its text
      {"BIG + 0", 16777220},  // 1.677722E+07
      {"x", 2},
      {"X*X", 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EvaluateNumericExpression(w.in, c.expression), c.value) << c.expression;
}

// A lone variable, alone or in parentheses, has paths of its own; they give what
// the same operand gives in a longer chain, its value as its text would be.
TEST(NumericExpression, ALoneVariableIsItsValueAsText) {
  for (float v : {-0.0f, 3.0f, -7.0f, 9999999.0f, 10000000.0f, 0.1f, 12345678.0f, 2.5f, -1e-8f}) {
    testing::World w;
    SetNumericVariable(w.in, "X", v);
    float as_text = EvaluateNumericExpression(w.in, "X + 0");
    EXPECT_EQ(EvaluateNumericExpression(w.in, "X"), as_text) << v;
    EXPECT_EQ(EvaluateNumericExpression(w.in, "(X)"), as_text) << v;
    if (v == 0) {
      EXPECT_FALSE(std::signbit(EvaluateNumericExpression(w.in, "(X)")));  // -0 reads as 0
    }
  }
}

TEST(NumericExpression, SelfRepeatingTermsEnd) {
  testing::World w;
  SetNumericVariable(w.in, "AB", 2);
  SetNumericVariable(w.in, "C", 3);
  SetNumericVariable(w.in, "D", 4);
  EXPECT_EQ(EvaluateNumericExpression(w.in, "AB*(C+D)"), 14);
  EXPECT_EQ(EvaluateNumericExpression(w.in, "AB[1]"), 21);  // the name, then the digit
  EXPECT_EQ(EvaluateNumericExpression(w.in, "X + AB*(C+D)"), 14);
  std::string long_sum;
  for (int i = 0; i < 400; ++i) long_sum += "1+";
  long_sum += "1";
  EXPECT_EQ(EvaluateNumericExpression(w.in, long_sum), 401);
}

TEST(NumericExpression, DivisionByZeroReportsAndKeepsTheAccumulator) {
  testing::World w;
  w.in.settings.ignore_all_errors = 1;
  EXPECT_EQ(EvaluateNumericExpression(w.in, "5/0"), 5);
  EXPECT_EQ(EvaluateNumericExpression(w.in, "5%0"), 5);
  EXPECT_EQ(EvaluateNumericExpression(w.in, "1/0+2"), 0.5f);
}

TEST(NumericTerm, FunctionsAndNamedValues) {
  testing::World w;
  SetStringVariable(w.in, "A$", "abc");
  EXPECT_EQ(EvaluateNumericTerm(w.in, "STRLEN(A$)"), 3);
  EXPECT_EQ(EvaluateNumericTerm(w.in, "ABS(-4)"), 4);
  EXPECT_FLOAT_EQ(EvaluateNumericTerm(w.in, "SIN(0)"), 0);
  EXPECT_FLOAT_EQ(EvaluateNumericTerm(w.in, "COS(0)"), 1);
  EXPECT_EQ(EvaluateNumericTerm(w.in, "&NOSUCH"), 0);
  SetNumericVariable(w.in, "Q", 1);
  EXPECT_EQ(EvaluateNumericTerm(w.in, "&Q"), 4);
  EXPECT_EQ(EvaluateNumericTerm(w.in, "TIMER"), 43200);
  EXPECT_EQ(EvaluateNumericTerm(w.in, "ROW"), 1);
  EXPECT_EQ(EvaluateNumericTerm(w.in, "EOF"), 1);
  for (int i = 0; i < 200; ++i) {
    float r = EvaluateNumericTerm(w.in, "RANDOM(6)");
    EXPECT_TRUE(r >= 1 && r <= 6 && r == float(int(r))) << r;
    float s = EvaluateNumericTerm(w.in, "RANDOM");
    EXPECT_TRUE(s >= 1 && s <= 99) << s;
  }
  SetNumericVariable(w.in, "5X", 9);
  EXPECT_EQ(EvaluateNumericTerm(w.in, "5X"), 9);  // a variable wins over the number
  EXPECT_EQ(EvaluateNumericTerm(w.in, "5Y"), 5);
}

TEST(NumericTerm, ArraysLiveInTheArrayStack) {
  testing::World w;
  w.in.settings.ignore_all_errors = 1;
  DeclareArray(w.in, "A", 10, 0);
  SetNumericVariable(w.in, "A(0)", 1.5f);
  SetNumericVariable(w.in, "A(10)", 2);
  EXPECT_EQ(ReadArrayElement(w.in, "A(0)"), 1.5f);
  EXPECT_EQ(ReadArrayElement(w.in, "A(3)"), 0);
  EXPECT_EQ(EvaluateNumericTerm(w.in, "TOTAL(A)"), 2);
  DeclareArray(w.in, "G", 3, 2);
  SetNumericVariable(w.in, "G(3, 2)", 7);
  EXPECT_EQ(ReadArrayElement(w.in, "G(3, 2)"), 7);
  EXPECT_EQ(EvaluateNumericExpression(w.in, "G(3, 2) + 1"), 8);
  // Outside the block: nothing read, nothing written.
  SetNumericVariable(w.in, "A(100000)", 5);
  EXPECT_EQ(ReadArrayElement(w.in, "A(-20)"), 0);
}

// An index in a variable takes a quick path once its array is known; whatever it
// meets, it finds what the full search finds.
TEST(NumericTerm, AnIndexInAVariableFindsWhatTheSearchFinds) {
  testing::World w;
  w.in.settings.ignore_all_errors = 1;
  DeclareArray(w.in, "A", 10, 0);
  SetNumericVariable(w.in, "A(2)", 20);
  SetNumericVariable(w.in, "A(3)", 30);
  SetNumericVariable(w.in, "I", 2);
  EXPECT_EQ(EvaluateNumericExpression(w.in, "A(I) + 0"), 20);
  EXPECT_EQ(EvaluateNumericExpression(w.in, "A(I) + 0"), 20);  // the quick path now
  SetNumericVariable(w.in, "I", 2.6f);  // not whole: the element's offset is rounded
  EXPECT_EQ(EvaluateNumericExpression(w.in, "A(I) + 0"), ReadArrayElement(w.in, "A(2.6)"));
  SetNumericVariable(w.in, "I", -99999);  // before the block
  EXPECT_EQ(EvaluateNumericExpression(w.in, "A(I) + 0"), 0);
  // A second array of the name is the one found from then on.
  SetNumericVariable(w.in, "I", 3);
  DeclareArray(w.in, "A", 5, 0);
  SetNumericVariable(w.in, "A(3)", 7);
  EXPECT_EQ(EvaluateNumericExpression(w.in, "A(I) + 0"), 7);
}

}  // namespace
}  // namespace interp
