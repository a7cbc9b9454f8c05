// Text routines of the language: code page 437 upper-casing and trimming.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// a-z to A-Z, and the seven code page 437 letters with an upper-case partner
// (84h 94h 81h 82h A4h 86h 87h); every other byte stays.
uint8_t UpperCaseByte(uint8_t c);
void UpperCaseInto(std::string_view s, std::string& out);  // replaces out
std::string UpperCase(std::string_view s);
void UpperCaseInPlace(std::string& s);

// True when `s` begins with `upper_prefix` after upper-casing (the prefix is given
// in upper case).
bool StartsWithUpper(std::string_view s, std::string_view upper_prefix);
// True when `s` upper-cased equals `upper_text`.
bool EqualsUpper(std::string_view s, std::string_view upper_text);
// True when `s` upper-cased ends with `upper_suffix`.
bool EndsWithUpper(std::string_view s, std::string_view upper_suffix);
// True when `s` begins with `prefix` as written, letter case and all: the tests that
// the system makes without upper-casing, where "refresh screen" is not the keyword.
constexpr bool StartsWithExact(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// Spaces (only the blank, as the system trims) removed at the ends.
std::string_view Trim(std::string_view s);
std::string_view TrimLeft(std::string_view s);
std::string_view TrimRight(std::string_view s);

}  // namespace common
