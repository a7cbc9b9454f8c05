// Numbers as the system writes and reads them. Every value is a 32-bit float.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace common {

// A double stored back to float width: infinities saturate to the largest float,
// NaN becomes 0, so no value of a program is ever infinite or undefined.
inline float StoreFloat(double v) {
  float f = float(v);
  if (std::fabs(f) <= 3.402823466e38f) [[likely]]
    return f;  // false for NaN too
  if (f != f) return 0.0f;
  return f > 0 ? 3.402823466e38f : -3.402823466e38f;
}

// At most 7 significant digits, no trailing zeros, no zero before the point
// (.5), a leading blank for values that are not negative; exponent form
// (1.234568E+07, 1E-08) when fixed notation would need more than 7 digits.
std::string NumberText(float v);
std::string NumberTextTrimmed(float v);
void AppendNumberText(std::string& out, float v, bool leading_space);

// A number as the system prints it on its own: NumberText and one blank after it.
std::string PrintedNumberText(float v);

// The same form with `digits` significant digits and no leading blank.
std::string NumberTextWithDigits(double v, int digits);

// True for a whole number of up to 7 digits, the usual value: it is its own text,
// and `n` is v (so -0 reads as 0).
inline bool IsShortWhole(float v, int32_t& n) {
  if (!(std::fabs(v) < 1e7f)) return false;
  n = int32_t(v);
  return float(n) == v;
}

// A whole number rounded to a multiple of the power of ten P, halves to the even
// multiple; exact in 64 bits, and the conversion rounds once. P is a constant so the
// division is a multiplication: it sits on the path of every sum a loop builds.
template <uint64_t P>
inline float RoundToMultiple(uint64_t x) {
  uint64_t q = x / P, rest = x % P;
  if (rest > P / 2 || (rest == P / 2 && (q & 1) != 0)) ++q;
  return float(q * P);
}

// A whole number of 8 to 18 digits rounded to 7 digits. A loop's values keep their
// size for long stretches, so these tests are predicted and cost no waiting.
inline float RoundWholeToSevenDigits(uint64_t x) {
  if (x < 100000000u) return RoundToMultiple<10>(x);
  if (x < 1000000000u) return RoundToMultiple<100>(x);
  if (x < 10000000000u) return RoundToMultiple<1000>(x);
  if (x < 100000000000u) return RoundToMultiple<10000>(x);
  if (x < 1000000000000u) return RoundToMultiple<100000>(x);
  if (x < 10000000000000u) return RoundToMultiple<1000000>(x);
  if (x < 100000000000000u) return RoundToMultiple<10000000>(x);
  if (x < 1000000000000000u) return RoundToMultiple<100000000>(x);
  if (x < 10000000000000000u) return RoundToMultiple<1000000000>(x);
  if (x < 100000000000000000u) return RoundToMultiple<10000000000>(x);
  return RoundToMultiple<100000000000>(x);
}

// The float that NumberText(v) reads back as: v rounded to 7 significant digits.
float RoundToSevenDigitsSlow(float v);
inline float RoundToSevenDigits(float v) {
  float a = std::fabs(v);
  if (a < 1e7f) [[likely]] {
    if (int32_t n; IsShortWhole(v, n)) return float(n);
  } else if (a < 1e18f) {
    // Whole numbers of 8 to 18 digits, the sums long loops build: in integers, halves
    // to the even neighbour. Every float from 2^24 on is whole, so only the ones below
    // need the test, which would sit on the path from one sum to the next.
    auto x = uint64_t(a);
    if (a >= 16777216.0f || float(x) == a) {
      float f = RoundWholeToSevenDigits(x);
      return v < 0 ? -f : f;
    }
  }
  return RoundToSevenDigitsSlow(v);
}

// The usual decimal reading of a leading number: leading blanks skipped, an optional
// sign, digits with an optional point and an optional exponent (E or D); reading
// stops at the first character that does not fit; no number at all reads as 0.
// `found` (when given) tells whether any digit was read.
float ReadLeadingNumber(std::string_view s, bool* found = nullptr);

// The one conversion of a number to an integer: the nearest integer, halves to the
// even neighbour; beyond the type's range the nearer end of it (and NaN is 0), so
// every coordinate, count and size a program gives has a defined value.
template <typename Int>
Int SaturatingRound(double v) {
  static_assert(sizeof(Int) <= 4, "exact bounds in a double");
  constexpr double kLow = double(std::numeric_limits<Int>::min());
  constexpr double kHigh = double(std::numeric_limits<Int>::max());
  double r = std::nearbyint(v);
  if (r > kLow && r < kHigh) return Int(r);  // NaN fails both
  if (r >= kHigh) return std::numeric_limits<Int>::max();
  return r <= kLow ? std::numeric_limits<Int>::min() : 0;
}
inline int32_t RoundToInt(float v) {
  return SaturatingRound<int32_t>(v);
}
int16_t RoundToInt16(float v);  // wraps into 16 bits as an integer store would

}  // namespace common
