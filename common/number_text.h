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
  if (std::fabs(f) <= 3.402823466e38f) [[likely]] return f;  // false for NaN too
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

// A whole number rounded to a multiple of the power of ten p, halves to the even
// multiple; exact in 64 bits below 10^18, and the conversion rounds once.
inline float RoundToMultiple(uint64_t x, uint64_t p) {
  uint64_t q = x / p, rest = x % p;
  if (rest > p / 2 || (rest == p / 2 && (q & 1) != 0)) ++q;
  return float(q * p);
}

// The power of ten that leaves 7 digits of a whole number of 11 to 18 digits.
inline uint64_t SevenDigitUnit(uint64_t x) {
  static constexpr uint64_t kPow10[19] = {
      1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000,
      10000000000, 100000000000, 1000000000000, 10000000000000, 100000000000000,
      1000000000000000, 10000000000000000, 100000000000000000, 1000000000000000000};
  // Digits: the estimate from the bit length is low by at most one.
  int digits = ((64 - __builtin_clzll(x)) * 1233) >> 12;
  if (x >= kPow10[digits]) ++digits;
  return kPow10[digits - 7];
}

// The float that NumberText(v) reads back as: v rounded to 7 significant digits.
float RoundToSevenDigitsSlow(float v);
inline float RoundToSevenDigits(float v) {
  float a = std::fabs(v);
  if (a < 1e7f) [[likely]] {
    if (int32_t n; IsShortWhole(v, n)) return float(n);
  } else if (a < 4294967296.0f) {
    // Whole numbers of 8 to 10 digits, the usual large values: in integers, halves to
    // the even neighbour.
    auto x = uint32_t(a);
    if (float(x) == a) {
      float f = RoundToMultiple(x, x < 100000000u ? 10 : x < 1000000000u ? 100 : 1000);
      return v < 0 ? -f : f;
    }
  } else if (a < 1e18f) {
    // Up to 18 digits, the sums long loops build (every float from 2^24 on is whole).
    auto x = uint64_t(a);
    float f = RoundToMultiple(x, SevenDigitUnit(x));
    return v < 0 ? -f : f;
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
inline int32_t RoundToInt(float v) { return SaturatingRound<int32_t>(v); }
int16_t RoundToInt16(float v);  // wraps into 16 bits as an integer store would

}  // namespace common
