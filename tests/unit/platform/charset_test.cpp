/*
 * Checks the conversions between code page 437, Unicode and UTF-8. Single codes come first, then
 * whole strings in both directions, where malformed sequences are dropped and a character without
 * a code is dropped and reported to a callback. A separate table pins down which UTF-8 sequences
 * count as well formed, and the last tests cover capitals and the writing of UTF-8.
 */
#include "platform/charset.h"

#include <gtest/gtest.h>

#include "host/utf8.h"

namespace platform {
namespace {

TEST(Charset, EveryCodeRoundTripsThroughUnicode) {
  // Code 0 is left out because it shows as a space, and a space goes back to 20h, not to 0.
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(charset::Cp437Of(charset::UnicodeOf(uint8_t(code))), code) << code;
  }
  EXPECT_EQ(charset::UnicodeOf(0), U' ');
}

TEST(Charset, KnownGlyphs) {
  struct Case {
    uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {{1, U'☺'},    {3, U'♥'},    {7, U'•'},        {13, U'♪'},   {16, U'►'},
                        {27, U'←'},   {31, U'▼'},   {'A', U'A'},      {127, U'⌂'},  {0x80, U'Ç'},
                        {0x9E, U'₧'}, {0xB0, U'░'}, {0xC9, U'╔'},     {0xDB, U'█'}, {0xE1, U'ß'},
                        {0xE6, U'µ'}, {0xFE, U'■'}, {0xFF, U'\u00A0'}};
  for (const Case& c : cases) EXPECT_EQ(charset::UnicodeOf(c.code), c.glyph) << int(c.code);
}

TEST(Charset, ControlCharactersInputNeedsHaveCodes) {
  // These characters keep their own numbers although the same codes also have glyphs: 13 is ♪ in
  // the table above. U+0001 gets no such treatment and gives -1, which means no code.
  for (char32_t ch : {U'\b', U'\t', U'\n', U'\r', U'\x1b'})
    EXPECT_EQ(charset::Cp437Of(ch), int(ch));
  EXPECT_EQ(charset::Cp437Of(U'\x01'), -1);
  EXPECT_EQ(charset::Cp437Of(U'€'), -1);
  // Two characters share a code: E1h turns into ß, but β is accepted on the way in.
  EXPECT_EQ(charset::Cp437Of(U'β'), 0xE1);
}

TEST(Charset, Cp437ToUtf8AndBack) {
  std::string all;
  for (int code = 1; code < 256; ++code) all += char(code);
  std::string utf8 = charset::Utf8FromCp437(all);
  EXPECT_EQ(charset::Cp437FromUtf8(utf8), all);
  EXPECT_EQ(charset::Utf8FromCp437("A\x01\x82"), "A\xE2\x98\xBA\xC3\xA9");
  // The literals are split because a hex escape takes in all the hex digits that follow: without
  // the break, 01h and the letters a and b would be read as one escape.
  EXPECT_EQ(charset::Utf8FromCp437("\x01"
                                   "ab\x82"
                                   "c"),
            "\xE2\x98\xBA"
            "ab\xC3\xA9"
            "c");
  EXPECT_EQ(charset::Utf8FromCp437(std::string(1, '\0')), " ");
}

TEST(Charset, InvalidUtf8IsSkipped) {
  struct Case {
    std::string utf8, cp437;
  };
  // After a bad sequence, reading goes on at the next byte that can start a character: in a, C3h,
  // b the lead byte is dropped, but b is kept because it is not a continuation byte.
  const Case cases[] = {
      {"a\x80"
       "b",
       "ab"},  // a stray continuation byte
      {"a\xC3"
       "b",
       "ab"},                      // a sequence cut short
      {"\xC0\xAF", ""},            // an overlong form
      {"\xED\xA0\x80x", "x"},      // a surrogate
      {"\xF4\x90\x80\x80y", "y"},  // past U+10FFFF
      {"\xE2\x96", ""},            // cut at the end
      {"\xC3\xA9\xE2\x96\x91", "\x82\xB0"},
  };
  for (const Case& c : cases) EXPECT_EQ(charset::Cp437FromUtf8(c.utf8), c.cp437);
}

TEST(Charset, CharactersWithoutACodeAreReported) {
  static int skipped;
  // The callback captures nothing, so the counter is static. It is reset here because a static
  // keeps its value when the test runs again in the same process.
  skipped = 0;
  auto cp437 = charset::Cp437FromUtf8(
      "a\xE2\x82\xAC"
      "b\xF0\x9F\x98\x80",
      [](char32_t) { ++skipped; });
  EXPECT_EQ(cp437, "ab");
  // One call for each character, not for each byte: the euro sign takes three bytes and the emoji
  // four.
  EXPECT_EQ(skipped, 2);
}

TEST(Charset, Utf8SequencesMustBeWellFormed) {
  struct Case {
    std::string text;
    std::size_t pos, length;
    char32_t ch;  // when the length is not 0
  };
  // The length is in bytes from pos, and 0 means that no well-formed sequence starts there. F4 8F
  // BF BF is U+10FFFF, the last character there is, and F4 90 80 80 would be one past it.
  const Case cases[] = {
      {"a", 0, 1, U'a'},
      {"x\xC3\xA9", 1, 2, U'\u00E9'},
      {"\xE2\x94\x80", 0, 3, U'\u2500'},
      {"\xF0\x9F\x98\x80", 0, 4, U'\U0001F600'},
      {"\xF4\x8F\xBF\xBF", 0, 4, U'\U0010FFFF'},
      {"\xA9", 0, 0, 0},  // a continuation byte on its own
      {"\xC3", 0, 0, 0},  // cut at the end
      {"\xC3"
       "A",
       0, 0, 0},                      // cut by an ASCII byte
      {"\xC3\xC3\xA9", 0, 0, 0},      // cut by another start
      {"\xC0\xAF", 0, 0, 0},          // an overlong "/"
      {"\xE0\x80\xAF", 0, 0, 0},      // another
      {"\xED\xA0\x80", 0, 0, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, 0, 0},  // past U+10FFFF
      {"\xFF", 0, 0, 0},
  };
  for (const Case& c : cases) {
    char32_t ch = 0;
    EXPECT_EQ(charset::Utf8SequenceAt(c.text, c.pos, ch), c.length) << c.text;
    if (c.length) {
      EXPECT_EQ(ch, c.ch) << c.text;
    }
  }
}

// The code page's letters in both cases, and no others: a to z and eight accented pairs.
TEST(Charset, CapitalsOfTheLettersWithBothCases) {
  const std::pair<uint8_t, uint8_t> accented[] = {{0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
                                                  {0x86, 0x8F}, {0x87, 0x80}, {0x91, 0x92},
                                                  {0x94, 0x99}, {0xA4, 0xA5}};
  for (int code = 0; code < 256; ++code) {
    // A code without a capital must come back unchanged: 81h (ü) gives 9Ah (Ü), while 9Ah itself
    // and A0h (á) stay as they are.
    uint8_t want = uint8_t(code);
    if (code >= 'a' && code <= 'z') want = uint8_t(code - 'a' + 'A');
    for (auto [small, capital] : accented) {
      if (code == small) want = capital;
    }
    EXPECT_EQ(charset::CapitalOf(uint8_t(code)), want) << code;
  }
}

TEST(Charset, AppendUtf8WritesEveryLength) {
  std::string out;
  for (char32_t ch : {U'\x41', U'\u00E9', U'\u263A', U'\U0001F600'}) host::AppendUtf8(out, ch);
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x98\xBA\xF0\x9F\x98\x80");
  // NextUtf8 moves pos past each character, by 1, 2, 3 and 4 bytes, and gives nothing once all ten
  // bytes are read, which ends the loop.
  std::size_t pos = 0;
  std::u32string back;
  while (auto ch = charset::NextUtf8(out, pos)) back += *ch;
  EXPECT_EQ(back, U"A\u00E9\u263A\U0001F600");
}

}  // namespace
}  // namespace platform
