// ReadDecimal stands in for the floating-point std::from_chars, which this library
// has: every case must read exactly as it does (value, end and error), for both types.
#include "platform/decimal_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

namespace platform {
namespace {

constexpr const char* kCases[] = {
    "0",
    "-0",
    "1",
    "-1",
    "0.1",
    ".5",
    "5.",
    "123.456",
    "1e10",
    "1E-10",
    "2.5e+3",
    // nearest ties and many digits, where a rounding through double would differ
    "0.1000000000000000055511151231257827",
    "16777217",
    "16777219",
    "3.4028235e38",
    "1.00000005960464477539062500000000000000000000001",
    "9007199254740993",
    // the edges of the range: too large, subnormal, too small to be anything but 0
    "3.4028236e38",
    "1e39",
    "1e309",
    "1.8e308",
    "1e-40",
    "1.4e-45",
    "7e-46",
    "1e-50",
    "4.9e-324",
    "1e-400",
    "0e999999",
    // where the number ends, and texts that are none
    "12abc",
    "1e",
    "1e+",
    "1.5E-x",
    "3..4",
    "",
    "-",
    ".",
    "+1",
    " 1",
    "e5",
    "inf",
    "nan",
    "0x10",
    "1,5",
};

template <typename Number>
void ExpectSameAsFromChars(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  Number expected = Number(-7), got = Number(-7);
  auto want = std::from_chars(first, last, expected);
  DecimalRead read = ReadDecimal(first, last, got);
  // from_chars reads "inf" and "nan"; numbers of our programs never name them.
  if (text == "inf" || text == "nan") {
    EXPECT_EQ(read.ec, std::errc::invalid_argument) << text;
    return;
  }
  EXPECT_EQ(read.ec, want.ec) << text;
  EXPECT_EQ(read.end - first, want.ptr - first) << text;
  EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
      << text << ": " << got << " vs " << expected;
}

TEST(ReadDecimal, ReadsAsFromCharsDoes) {
  for (const char* text : kCases) {
    ExpectSameAsFromChars<float>(text);
    ExpectSameAsFromChars<double>(text);
  }
}

}  // namespace
}  // namespace platform
