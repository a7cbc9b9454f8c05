/*
 * Folds letter case through one 256-entry table built at compile time, which the conversions and
 * the comparisons share. The suffix and equality tests reduce to the prefix test, which folds as
 * it compares and so allocates nothing. The trimmers return views into the caller's characters,
 * which must outlive the result.
 */
#include "common/cp437.h"

#include <array>

namespace common {
namespace {

constexpr std::array<uint8_t, 256> MakeUpperTable() {
  std::array<uint8_t, 256> t{};
  // Identity first, so a byte without a capital maps to itself.
  for (int i = 0; i < 256; ++i) t[i] = uint8_t(i);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = uint8_t(c - 'a' + 'A');
  // ä ö ü é ñ å ç and their capitals in code page 437.
  t[0x84] = 0x8E;
  t[0x94] = 0x99;
  t[0x81] = 0x9A;
  t[0x82] = 0x90;
  t[0xA4] = 0xA5;
  t[0x86] = 0x8F;
  t[0x87] = 0x80;
  return t;
}

constexpr std::array<uint8_t, 256> kUpper = MakeUpperTable();

}  // namespace

uint8_t UpperCaseByte(uint8_t c) {
  return kUpper[c];
}

void UpperCaseInto(std::string_view s, std::string& out) {
  out.resize(s.size());
  // Where char is signed, 84h is -124; the cast makes it index 132.
  for (std::size_t i = 0; i < s.size(); ++i) out[i] = char(kUpper[uint8_t(s[i])]);
}

std::string UpperCase(std::string_view s) {
  std::string out;
  UpperCaseInto(s, out);
  return out;
}

void UpperCaseInPlace(std::string& s) {
  for (char& c : s) c = char(kUpper[uint8_t(c)]);
}

bool StartsWithUpper(std::string_view s, std::string_view upper_prefix) {
  if (s.size() < upper_prefix.size()) return false;
  for (std::size_t i = 0; i < upper_prefix.size(); ++i) {
    // Only `s` is folded: a lower-case letter in the prefix can never match.
    if (kUpper[uint8_t(s[i])] != uint8_t(upper_prefix[i])) return false;
  }
  return true;
}

bool EqualsUpper(std::string_view s, std::string_view upper_text) {
  return s.size() == upper_text.size() && StartsWithUpper(s, upper_text);
}

bool EndsWithUpper(std::string_view s, std::string_view upper_suffix) {
  // The length test must come first, or the unsigned subtraction below would wrap and substr would
  // throw.
  return s.size() >= upper_suffix.size() &&
         StartsWithUpper(s.substr(s.size() - upper_suffix.size()), upper_suffix);
}

std::string_view TrimLeft(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  // For all blanks i equals the size, which substr accepts, giving an empty view.
  return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string_view Trim(std::string_view s) {
  return TrimRight(TrimLeft(s));
}

}  // namespace common
