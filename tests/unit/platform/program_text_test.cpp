/*
 * Runs program_text::Decode on small byte strings and compares both halves of its result. The
 * lines come back in code page 437 bytes, and unmapped lists the characters that had no code
 * there. Splitting and decoding go together in these cases: whether the bytes count as UTF-8 is
 * settled for the whole text up to Ctrl-Z, while unmapped characters are reported line by line.
 */
#include "platform/program_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Lines = std::vector<std::string>;

TEST(ProgramText, LinesEndAtEitherLineEndAndAtCtrlZ) {
  EXPECT_EQ(program_text::Decode("a\r\nb\rc\nd").lines, (Lines{"a", "b", "c", "d"}));
  // Two line ends in a row leave an empty line, but the last one only closes "b" and opens no
  // further line.
  EXPECT_EQ(program_text::Decode("a\n\nb\n").lines, (Lines{"a", "", "b"}));
  // The literal is split because a hex escape takes every hex digit that follows: "\x1Ab" would be
  // one oversized escape, not Ctrl-Z and a "b".
  EXPECT_EQ(program_text::Decode("a\n\x1A"
                                 "b\n")
                .lines,
            Lines{"a"});
  EXPECT_EQ(program_text::Decode("").lines, Lines{});
}

// Which texts are UTF-8: all of it well-formed, and something beyond ASCII in it.
TEST(ProgramText, OnlyWellFormedUtf8WithMoreThanAsciiIsDecoded) {
  struct Case {
    const char* why;
    std::string bytes;
    Lines lines;
  };
  // One bad byte decides for all lines: a lone E9 on the second line leaves C3 A9 on the first as
  // two code page bytes, not 82. The literals are split where a digit or a letter from A to F
  // would otherwise run into the escape before it.
  const Case cases[] = {
      {"ASCII", "SAY 1\nSAY 2", {"SAY 1", "SAY 2"}},
      {"UTF-8",
       "SAY \"caf\xC3\xA9 \xC2\xA3"
       "5 \xC2\xB1\"\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90",
       {"SAY \"caf\x82 \x9C"
        "5 \xF1\"",
        "\xDA\xC4\xBF"}},
      {"code page 437 box drawing",
       "\xC9\xCD\xBB\n\xBA \x82\xBA",
       {"\xC9\xCD\xBB", "\xBA \x82\xBA"}},
      {"UTF-8 but for one byte of another line", "\xC3\xA9\n\xE9", {"\xC3\xA9", "\xE9"}},
      {"a sequence cut by the line end", "\xC3\n\xA9", {"\xC3", "\xA9"}},
      {"what follows Ctrl-Z is not text", "\xC3\xA9\x1A\xFF", {"\x82"}},
      {"a character whose code is Ctrl-Z stays in its line",
       "A\xE2\x86\x92"
       "B\nC",
       {"A\x1A"
        "B",
        "C"}},
      {"a look-alike with a code", "\xCE\xB2", {"\xE1"}},  // Greek beta as sharp s
  };
  for (const Case& c : cases) {
    program_text::Text text = program_text::Decode(c.bytes);
    EXPECT_EQ(text.lines, c.lines) << c.why;
    EXPECT_TRUE(text.unmapped.empty()) << c.why;
  }
}

TEST(ProgramText, ALeadingByteOrderMarkIsDropped) {
  EXPECT_EQ(program_text::Decode("\xEF\xBB\xBFSAY 1\nSAY 2").lines, (Lines{"SAY 1", "SAY 2"}));
  // A mark with nothing after it still gives one empty line, where an empty text gives none.
  EXPECT_EQ(program_text::Decode("\xEF\xBB\xBF").lines, Lines{""});
  EXPECT_EQ(program_text::Decode("\xEF\xBB\xBF\xC3\xA9\r\n").lines, Lines{"\x82"});
  // Only the leading one: elsewhere it is a character without a code.
  program_text::Text text = program_text::Decode(
      "A\n\xEF\xBB\xBF"
      "B");
  EXPECT_EQ(text.lines, (Lines{"A", "?B"}));
  ASSERT_EQ(text.unmapped.size(), 1u);
  EXPECT_EQ(text.unmapped[0].characters, U"\uFEFF");
}

TEST(ProgramText, CharactersWithoutACodeBecomeQuestionMarksNamedByLine) {
  program_text::Text text = program_text::Decode(
      "SAY \"\xE2\x82\xAC\"\r\n"                // line 1: €
      "SAY \"\xC3\xA9\"\r"                      // line 2: é has a code
      "\xE2\x9C\x93\xE2\x82\xAC\xE2\x9C\x93\n"  // line 3: ✓ € ✓
      "\xC2\x85\xF0\x9F\x98\x80");              // line 4: a C1 control, 😀
  EXPECT_EQ(text.lines, (Lines{"SAY \"?\"", "SAY \"\x82\"", "???", "??"}));
  ASSERT_EQ(text.unmapped.size(), 3u);
  EXPECT_EQ(text.unmapped[0].line, 1);
  EXPECT_EQ(text.unmapped[0].characters, U"\u20AC");
  EXPECT_EQ(text.unmapped[1].line, 3);
  // The check mark occurs twice and leaves two question marks in the line, but is listed once, in
  // order of first appearance.
  EXPECT_EQ(text.unmapped[1].characters, U"\u2713\u20AC");
  EXPECT_EQ(text.unmapped[2].line, 4);
  EXPECT_EQ(text.unmapped[2].characters, U"\u0085\U0001F600");
}

}  // namespace
}  // namespace platform
