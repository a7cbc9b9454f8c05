// The syntax is checked here; the C library's strtof and strtod then round the
// digits (correctly, in the "C" numeric locale the programs keep), given only the
// characters checked, so that their extras (blanks, hex, "inf") never apply.
#include "platform/decimal_number.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// One past the number that starts at `first`, or `first` when none does.
const char* NumberEnd(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  int digits = 0;
  for (; p != last && IsDigit(*p); ++p) ++digits;
  if (p != last && *p == '.') {
    ++p;
    for (; p != last && IsDigit(*p); ++p) ++digits;
  }
  if (digits == 0) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  return p;
}

template <typename Number, typename Convert>
DecimalRead Read(const char* first, const char* last, Number& value, Convert convert) {
  const char* end = NumberEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  // The C library reads up to a NUL: a copy, on the stack for every usual length.
  char buffer[64];
  std::string longer;
  const char* text = buffer;
  auto length = std::size_t(end - first);
  if (length < sizeof buffer) {
    std::memcpy(buffer, first, length);
    buffer[length] = '\0';
  } else {
    longer.assign(first, end);
    text = longer.c_str();
  }
  errno = 0;
  Number read = convert(text, nullptr);
  // Subnormal results also set ERANGE; only infinity and a lost non-zero are out of range.
  if (errno == ERANGE && (std::isinf(read) || read == 0)) {
    return {end, std::errc::result_out_of_range};
  }
  value = read;
  return {end, std::errc()};
}

}  // namespace

DecimalRead ReadDecimal(const char* first, const char* last, float& value) {
  return Read(first, last, value, std::strtof);
}

DecimalRead ReadDecimal(const char* first, const char* last, double& value) {
  return Read(first, last, value, std::strtod);
}

}  // namespace platform
