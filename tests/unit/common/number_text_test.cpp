/*
 * Pins down how floats turn into decimal text, how text reads back as floats, and how values round
 * into 32-bit and 16-bit integers. Tables give the exact text or value for edge cases. One test
 * then ties the two directions together: rounding a float to seven digits directly must equal
 * writing it with NumberText and reading that back with ReadLeadingNumber, over random bit
 * patterns and chosen ties.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>

namespace common {
namespace {

TEST(NumberText, WritesAsTheSystemDoes) {
  struct Case {
    float value;
    const char* text;
  };
  // The text holds at most seven digits, and a value that would need more places goes to an
  // exponent: 1e-7 fits as .0000001, but 1.5e-7 would need eight decimal places.
  const Case cases[] = {
      {0, " 0"},
      {-0.0f, " 0"},
      {7, " 7"},
      {-7, "-7"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {1234567, " 1234567"},
      {12345678, " 1.234568E+07"},
      {10000000, " 1E+07"},
      {1e-7f, " .0000001"},
      {1e-8f, " 1E-08"},
      {1.5e-7f, " 1.5E-07"},
      {0.1234567f, " .1234567"},
      {0.01234567f, " 1.234567E-02"},
      {3.14159f, " 3.14159"},
      {1.0f / 3, " .3333333"},
      {2.0f / 3, " .6666667"},
      {FLT_MAX, " 3.402823E+38"},
      {100, " 100"},
      {123.5f, " 123.5"},
      {-1e20f, "-1E+20"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  EXPECT_EQ(NumberTextTrimmed(5), "5");
  EXPECT_EQ(PrintedNumberText(3), " 3 ");
  // Fifteen digits are just enough for the second value below, while 1e20 would need 21 and takes
  // the exponent.
  EXPECT_EQ(NumberTextWithDigits(1e20, 15), "1E+20");
  EXPECT_EQ(NumberTextWithDigits(123456789012345.0, 15), "123456789012345");
}

TEST(NumberText, ReadsLeadingNumbers) {
  struct Case {
    const char* text;
    float value;
    bool found;
  };
  // An exponent counts only once it has a digit, so 1E+ reads as 1. Overflow gives FLT_MAX and
  // underflow 0, both still found.
  const Case cases[] = {
      {"", 0, false},      {"  42", 42, true},    {"-3.5xyz", -3.5f, true},
      {"+2", 2, true},     {".5", 0.5f, true},    {"5.", 5, true},
      {"1E3", 1000, true}, {"1e-2", 0.01f, true}, {"2D2", 200, true},
      {"1E", 1, true},     {"1E+", 1, true},      {"abc", 0, false},
      {"-", 0, false},     {"1 2", 1, true},      {"1e99", FLT_MAX, true},
      {"1e-99", 0, true},  {"007", 7, true},      {"12345678901234567890", 1.2345679e19f, true},
  };
  for (const Case& c : cases) {
    bool found = false;
    EXPECT_EQ(ReadLeadingNumber(c.text, &found), c.value) << c.text;
    EXPECT_EQ(found, c.found) << c.text;
  }
  // EXPECT_EQ can't show this, as -0.0f equals 0.0f.
  EXPECT_FALSE(std::signbit(ReadLeadingNumber("-0")));
}

// The value a number keeps when it passes through its text must be what the
// hot path computes without the text, for every kind of float.
TEST(NumberText, SevenDigitRoundingMatchesTheText) {
  std::mt19937 gen(12345);
  // Uniform bits, not uniform values, reach small and large exponents alike.
  std::uniform_int_distribution<uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    uint32_t b = bits(gen);
    float v;
    std::memcpy(&v, &b, 4);
    if (!std::isfinite(v)) continue;
    ASSERT_EQ(RoundToSevenDigits(v), ReadLeadingNumber(NumberText(v))) << v;
  }
  // Whole numbers at and around the halves between 7-digit neighbours, to 18 digits.
  for (double p = 10; p <= 1e11; p *= 10) {
    for (int k = 1000000; k < 10000000; k += 9973) {
      for (double d : {-1.0, 0.0, 1.0}) {
        // With k 1000000 and p 10 the tie is 10000005, midway between 10000000 and 10000010; d
        // steps to either side of it.
        float v = float(k * p + p / 2 + d);
        ASSERT_EQ(RoundToSevenDigits(v), ReadLeadingNumber(NumberText(v))) << v;
      }
    }
  }
  for (float v :
       {12345675.0f, 16777215.0f, 0.1f, 0.3f, 1e14f, 9999999.5f, 99999995.0f, 1.0000005f}) {
    EXPECT_EQ(RoundToSevenDigits(v), ReadLeadingNumber(NumberText(v))) << v;
  }
  EXPECT_FALSE(std::signbit(RoundToSevenDigits(-0.0f)));  // as "0" reads back
}

TEST(NumberText, RoundsHalvesToEven) {
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(3.5f), 4);
  EXPECT_EQ(RoundToInt(-2.5f), -2);
  EXPECT_EQ(RoundToInt(1e20f), INT32_MAX);
  // 65537 wraps to 1, where RoundToInt above saturates.
  EXPECT_EQ(RoundToInt16(65537), 1);
  EXPECT_EQ(RoundToInt16(-1), -1);
  EXPECT_EQ(StoreFloat(1e300), FLT_MAX);
  EXPECT_EQ(StoreFloat(std::nan("")), 0.0f);
}

TEST(NumberText, EveryNumberBecomesAnIntegerOfTheRange) {
  EXPECT_EQ(SaturatingRound<int32_t>(2147483647.4), INT32_MAX);
  EXPECT_EQ(SaturatingRound<int32_t>(3e9), INT32_MAX);
  EXPECT_EQ(SaturatingRound<int32_t>(-3e9), INT32_MIN);
  EXPECT_EQ(SaturatingRound<int32_t>(1e300), INT32_MAX);
  EXPECT_EQ(SaturatingRound<int32_t>(-HUGE_VAL), INT32_MIN);
  EXPECT_EQ(SaturatingRound<int32_t>(std::nan("")), 0);
  EXPECT_EQ(SaturatingRound<int16_t>(2e9), 32767);
  EXPECT_EQ(SaturatingRound<int16_t>(-32768.5), -32768);  // a half to the even end
  EXPECT_EQ(SaturatingRound<int16_t>(-32769), -32768);
  EXPECT_EQ(SaturatingRound<int16_t>(32766.5), 32766);
  EXPECT_EQ(RoundToInt(-FLT_MAX), INT32_MIN);
  // The 16-bit store wraps what it is given, however large.
  EXPECT_EQ(RoundToInt16(FLT_MAX), 0);  // a multiple of 65,536
  // -32769 + 65536 is 32767.
  EXPECT_EQ(RoundToInt16(-32769), 32767);
  // 2000000000 leaves 37888 in its low 16 bits, which is -27648 when signed.
  EXPECT_EQ(RoundToInt16(2e9f), int16_t(uint16_t(2000000000u & 0xFFFF)));
}

}  // namespace
}  // namespace common
