/*
 * Checks upper-casing, prefix and suffix matching and trimming on code page 437 bytes, with
 * accented letters as hex escapes and the patterns to match given in upper case.
 */
#include "common/cp437.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(Cp437, UpperCasesLettersAndTheSevenAccentedOnes) {
  EXPECT_EQ(UpperCase("Hello, world 123"), "HELLO, WORLD 123");
  const std::string accented = "\x84\x94\x81\x82\xA4\x86\x87";
  EXPECT_EQ(UpperCase(accented), "\x8E\x99\x9A\x90\xA5\x8F\x80");
  EXPECT_EQ(UpperCase("\xE1\x8E"), "\xE1\x8E");  // others stay
  EXPECT_TRUE(StartsWithUpper("say x", "SAY"));
  // A text shorter than the pattern is no match.
  EXPECT_FALSE(StartsWithUpper("sa", "SAY"));
  EXPECT_TRUE(EndsWithUpper("x to dos", " TO DOS"));
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // only blanks are trimmed
}

}  // namespace
}  // namespace common
