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

// Rounds to a whole number, halves to even, for |x| below 2^51: adding 1.5 * 2^52
// and taking it away again leaves no fraction, either sign.
inline double RoundHalfEven(double x) {
  constexpr double kShift = 6755399441055744.0;
  return (x + kShift) - kShift;
}

// A whole number of 8 to 18 digits rounded to 7 digits, halves to the even
// neighbour, exactly: in 64-bit integers, with the sign of d. The quick way below
// leaves it the halves.
float RoundWholeToSevenDigitsExact(double d);

// The same for the power of ten 10^K, the quick way: the quotient in doubles, a few
// operations on the path from each sum a loop builds to the next. The remainder is
// exact in doubles and shows whether the quotient is the nearest one; false when it
// is not, or for a half, which are few.
template <int K>
inline bool RoundedToMultiple(double d, float& f) {
  constexpr double kPower = [] {
    double p = 1;
    for (int i = 0; i < K; ++i) p *= 10;
    return p;
  }();
  double q = RoundHalfEven(d * (1 / kPower));
  if (!(std::fabs(d - q * kPower) < kPower / 2)) [[unlikely]]
    return false;
  f = float(q * kPower);  // q * 10^K is exact in a double: the conversion rounds once
  return true;
}

// The value keeps its sign throughout, so nothing but the rounding lies on its path.
// A loop's values keep their size for long stretches, so the tests of the size are
// predicted and cost no waiting.
inline float RoundWholeToSevenDigits(double d) {
  double m = std::fabs(d);
  float f;
  bool quick = m < 1e8    ? RoundedToMultiple<1>(d, f)
               : m < 1e9  ? RoundedToMultiple<2>(d, f)
               : m < 1e10 ? RoundedToMultiple<3>(d, f)
               : m < 1e11 ? RoundedToMultiple<4>(d, f)
               : m < 1e12 ? RoundedToMultiple<5>(d, f)
               : m < 1e13 ? RoundedToMultiple<6>(d, f)
               : m < 1e14 ? RoundedToMultiple<7>(d, f)
               : m < 1e15 ? RoundedToMultiple<8>(d, f)
               : m < 1e16 ? RoundedToMultiple<9>(d, f)
               : m < 1e17 ? RoundedToMultiple<10>(d, f)
                          : RoundedToMultiple<11>(d, f);
  return quick ? f : RoundWholeToSevenDigitsExact(d);
}

// The float that NumberText(v) reads back as: v rounded to 7 significant digits.
float RoundToSevenDigitsSlow(float v);
inline float RoundToSevenDigits(float v) {
  float a = std::fabs(v);
  if (a < 1e7f) [[likely]] {
    // v itself, with -0 as 0; v + 0 keeps the value off the conversions' path.
    if (int32_t n; IsShortWhole(v, n)) return v + 0.0f;
  } else if (a < 1e18f) {
    // Whole numbers of 8 to 18 digits, the sums long loops build (every float from
    // 2^23 on is whole).
    return RoundWholeToSevenDigits(double(v));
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
