// Decimal numbers read from text, as std::from_chars reads them in its general
// format (an optional '-', digits with an optional fraction, an optional exponent),
// correctly rounded to the type. Some C++ libraries (the browser build's) have no
// floating-point from_chars, so every build reads through this one routine.
#pragma once

#include <system_error>

namespace platform {

struct DecimalRead {
  const char* end;  // one past the last character of the number (the start if none)
  std::errc ec;     // invalid_argument: no number; result_out_of_range: too large, or
                    // too small to be anything but 0 (the value is then left unchanged)
};

DecimalRead ReadDecimal(const char* first, const char* last, float& value);
DecimalRead ReadDecimal(const char* first, const char* last, double& value);

}  // namespace platform
