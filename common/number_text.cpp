// Numbers to text and back. The text form carries at most 7 significant digits,
// so a value that passes through text comes back rounded; RoundToSevenDigits gives
// that value without the text, exactly, for the evaluators' hot path.
#include "common/number_text.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/decimal_number.h"

namespace common {
namespace {

// Powers of ten that doubles hold exactly, and their nearest inverses.
constexpr std::array<double, 23> kPow10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::array<double, 9> kInversePow10 = {1e0,  1e-1, 1e-2, 1e-3, 1e-4,
                                                 1e-5, 1e-6, 1e-7, 1e-8};

// The decimal exponent e with 10^e <= a < 10^(e+1), for a > 0, exact within
// -6 .. 14; below that range -7, above it 15 (callers take the slow path there).
int DecimalExponent(double a) {
  static constexpr double kBounds[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1,
                                       1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                       1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (a < kBounds[0]) return -7;
  if (a >= kBounds[21]) return 15;
  // The binary exponent puts the decimal one within one of its place.
  uint64_t bits;
  std::memcpy(&bits, &a, sizeof bits);
  int binary = int((bits >> 52) & 0x7FF) - 1023;
  int e = std::clamp((binary * 1233) >> 12, -6, 14);
  while (e > -6 && a < kBounds[e + 6]) --e;
  while (e < 14 && a >= kBounds[e + 7]) ++e;
  return e;
}

bool IsOdd(double whole) {
  return (int64_t(whole) & 1) != 0;
}

// The significant digits of a (> 0) rounded to `digits`, trailing zeros removed,
// and the exponent of the first digit.
struct Decimal {
  char digits[24] = {};
  int count = 0;
  int exponent = 0;
};

Decimal ToDecimal(double a, int digits) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, a);
  Decimal d;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
  }
  d.exponent = std::atoi(p + 1);
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

void AppendFormatted(std::string& out, double v, int digits, bool leading_space) {
  if (v == 0) {
    out += leading_space ? " 0" : "0";
    return;
  }
  if (v < 0) {
    out += '-';
  } else if (leading_space) {
    out += ' ';
  }
  Decimal d = ToDecimal(std::fabs(v), digits);
  int e = d.exponent;
  int fixed_digits = e >= 0 ? std::max(e + 1, d.count) : (-e - 1) + d.count;
  if (fixed_digits <= digits) {
    if (e >= 0) {
      for (int i = 0; i <= e; ++i) out += i < d.count ? d.digits[i] : '0';
      if (d.count > e + 1) {
        out += '.';
        out.append(d.digits + e + 1, d.count - e - 1);
      }
    } else {
      out += '.';
      out.append(std::size_t(-e - 1), '0');
      out.append(d.digits, d.count);
    }
    return;
  }
  out += d.digits[0];
  if (d.count > 1) {
    out += '.';
    out.append(d.digits + 1, d.count - 1);
  }
  out += 'E';
  out += e < 0 ? '-' : '+';
  int abs_e = std::abs(e);
  if (abs_e < 10) out += '0';
  out += std::to_string(abs_e);
}

}  // namespace

void AppendNumberText(std::string& out, float v, bool leading_space) {
  AppendFormatted(out, double(v), 7, leading_space);
}

std::string NumberText(float v) {
  std::string s;
  AppendNumberText(s, v, true);
  return s;
}

std::string NumberTextTrimmed(float v) {
  std::string s;
  AppendNumberText(s, v, false);
  return s;
}

std::string PrintedNumberText(float v) {
  return NumberText(v) + " ";
}

std::string NumberTextWithDigits(double v, int digits) {
  std::string s;
  AppendFormatted(s, v, digits, false);
  return s;
}

namespace {

template <uint64_t P>
float RoundToMultiple(uint64_t x) {
  uint64_t q = x / P, rest = x % P;
  if (rest > P / 2 || (rest == P / 2 && (q & 1) != 0)) ++q;
  return float(q * P);
}

float RoundWholeExactly(uint64_t x) {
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

}  // namespace

float RoundWholeToSevenDigitsExact(double d) {
  float f = RoundWholeExactly(uint64_t(std::fabs(d)));
  return d < 0 ? -f : f;
}

float RoundToSevenDigitsSlow(float v) {
  if (v == 0) return 0.0f;
  double a = std::fabs(double(v));
  if (a < 1e7 && double(int64_t(a)) == a) return v;
  int e = DecimalExponent(a);
  double r;
  if (e >= 6 && e <= 14) {
    // Whole numbers: the quotient by a multiplication, then set right by the exact
    // remainder (every product here is a whole number below 2^53).
    double p = kPow10[e - 6];
    double q = RoundHalfEven(a * kInversePow10[e - 6]);
    double rest = a - q * p;
    double half = p * 0.5;
    if (rest > half || (rest == half && IsOdd(q))) {
      q += 1;
    } else if (rest < -half || (rest == -half && IsOdd(q))) {
      q -= 1;
    }
    r = q * p;
  } else if (e >= -6 && e < 6) {
    // The scaling is exact here, so rounding the scaled value rounds the decimal.
    r = RoundHalfEven(a * kPow10[6 - e]) / kPow10[6 - e];
  } else {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6e", a);
    r = double(std::strtof(buf, nullptr));
  }
  float f = StoreFloat(r);
  return v < 0 ? -f : f;
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsExponentLetter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// Past the leading blanks and the sign at `i`; true for a minus.
bool SkipBlanksAndSign(std::string_view s, std::size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) return s[i++] == '-';
  return false;
}

// Whole numbers, the common case, without the general reader: the digits from `i`
// (at most 18 of them) into `whole`, and true when the number ends there.
bool ReadPlainWhole(std::string_view s, std::size_t& i, uint64_t& whole) {
  std::size_t start = i, n = s.size();
  while (i < n && IsDigit(s[i]) && i - start < 18) whole = whole * 10 + unsigned(s[i++] - '0');
  return i == n || (s[i] != '.' && !IsExponentLetter(s[i]) && !IsDigit(s[i]));
}

// The number normalised for the correctly rounding reader: in a small buffer, and
// spilled to the heap only for a number of more than 56 characters.
class NumberCopy {
 public:
  void Put(char c) {
    if (std::size_t(out_ - buf_) < kCapacity) {
      *out_++ = c;
    } else {
      if (big_.empty()) big_.assign(buf_, out_);
      big_ += c;
    }
  }
  const char* First() const { return big_.empty() ? buf_ : big_.data(); }
  const char* Last() const { return big_.empty() ? out_ : big_.data() + big_.size(); }

 private:
  static constexpr std::size_t kCapacity = 64 - 8;
  char buf_[64];
  char* out_ = buf_;
  std::string big_;
};

// The digits from `i`, with an optional point and more digits; how many digits.
int CopyMantissa(std::string_view s, std::size_t& i, NumberCopy& copy) {
  std::size_t n = s.size();
  int digits = 0;
  while (i < n && IsDigit(s[i])) copy.Put(s[i++]), ++digits;
  if (i < n && s[i] == '.') {
    copy.Put('.');
    ++i;
    while (i < n && IsDigit(s[i])) copy.Put(s[i++]), ++digits;
  }
  return digits;
}

// An exponent at `i` (E or D, an optional sign, digits), when digits follow the
// letter; false when it is negative.
bool CopyExponent(std::string_view s, std::size_t i, NumberCopy& copy) {
  std::size_t n = s.size();
  if (i >= n || !IsExponentLetter(s[i])) return true;
  std::size_t j = i + 1;
  bool negative = false;
  if (j < n && (s[j] == '+' || s[j] == '-')) negative = s[j++] == '-';
  if (j >= n || !IsDigit(s[j])) return true;
  copy.Put('e');
  if (negative) copy.Put('-');
  while (j < n && IsDigit(s[j])) copy.Put(s[j++]);
  return !negative;
}

// The copied number read, rounded once: too large saturates, too small is 0 (a
// mantissa of zeros never gets here).
float ReadCopied(const NumberCopy& copy, bool exponent_positive) {
  float value = 0.0f;
  auto result = platform::ReadDecimal(copy.First(), copy.Last(), value);
  if (result.ec == std::errc::result_out_of_range) value = exponent_positive ? FLT_MAX : 0.0f;
  return value;
}

}  // namespace

float ReadLeadingNumber(std::string_view s, bool* found) {
  std::size_t i = 0;
  bool negative = SkipBlanksAndSign(s, i);
  std::size_t start = i;
  uint64_t whole = 0;
  if (ReadPlainWhole(s, i, whole)) {
    if (found) *found = i > start;
    if (i == start) return 0.0f;
    float f = float(whole);
    return negative && f != 0 ? -f : f;
  }
  i = start;
  NumberCopy copy;
  int mantissa_digits = CopyMantissa(s, i, copy);
  if (found) *found = mantissa_digits > 0;
  if (mantissa_digits == 0) return 0.0f;
  float value = ReadCopied(copy, CopyExponent(s, i, copy));
  if (value == 0) return 0.0f;
  return negative ? -value : value;
}

int16_t RoundToInt16(float v) {
  double r = std::fmod(std::nearbyint(double(v)), 65536.0);
  return int16_t(uint16_t(SaturatingRound<int32_t>(r)));
}

}  // namespace common
