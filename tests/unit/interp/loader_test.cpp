/*
 * Feeds program text through keyword shortening, comment stripping, loading and word splitting,
 * and compares the stored lines with the expected ones. Most loader tests go through Load, which
 * decodes the text, runs LoadProgram and hands back the line table; side results such as labels,
 * macros' subprograms and variables are then read from the same World. The size and search tests
 * expect ProcessEnd, with a message or a timeout status.
 */
#include "interp/core/loader.h"

#include <gtest/gtest.h>

#include "interp/core/executor.h"
#include "interp/core/preprocess.h"
#include "interp/expr/variable_store.h"
#include "platform/process_end.h"
#include "platform/program_text.h"
#include "tests/unit/interp/world.h"

namespace interp {
namespace {

TEST(Preprocess, ShortensKeywords) {
  testing::World w;
  struct Case {
    const char* line;
    const char* result;
  };
  // Keywords match by their first letters without a word boundary, so "users" becomes "USErs". The
  // SAY forms depend on the tail of the line, but in the last row AT wins and TO DOS stays in the
  // text.
  const Case cases[] = {
      {"SAY AT 1, 2", "SAT 1, 2"},
      {"say \"hi\"", "SAY \"hi\""},
      {"PRETEND TO ADD(1)", "SUB ADD(1)"},
      {"loop i from 1 to 3", "LOP i from 1 to 3"},
      {"FILE CLOSE", "FIL CLOSE"},
      {"HOTSPOT (1,2) TO (3,4)", "HOT (1,2) TO (3,4)"},
      {"get", "GET"},
      {"GET X", "GET X"},
      {"users = 5", "USErs = 5"},
      {"loopy = 1", "LOPy = 1"},
      {"SAY HELLO TO FILE", "STF HELLO"},
      {"say x to dos", "SHL x"},
      {"SAY AT 1 TO DOS", "SAT 1 TO DOS"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenKeywords(w.in, c.line), c.result) << c.line;
  // A RESOURCE line leaves no text behind; its quoted name moves to resource_file_name.
  EXPECT_EQ(ShortenKeywords(w.in, "RESOURCE \"game.res\""), "");
  EXPECT_EQ(w.in.resource_file_name, "game.res");
}

TEST(Preprocess, CommentsRespectQuotes) {
  std::string line = "SAY \"it's\" ' a comment";
  StripComment(line);
  EXPECT_EQ(line, "SAY \"it's\" ");
  EXPECT_EQ(TextOutsideQuotes("a\"b\"c"), "ac");
}

// The line table counts from 1, so entry 0 is skipped and lines[i] in the tests is program line i
// + 1.
std::vector<std::string> Load(testing::World& w, std::string_view text) {
  LoadProgram(w.in, platform::program_text::Decode(text).lines);
  return std::vector<std::string>(w.in.lines.entries.begin() + 1,
                                  w.in.lines.entries.begin() + 1 + w.in.lines.line_count);
}

TEST(Loader, SplitsOneLineIfsAndKeepsLineNumbers) {
  testing::World w;
  // The capital form becomes four entries: an empty one, the condition with its trailing blank,
  // the body and a closing DONE. The lower-case form stays whole.
  auto lines = Load(w, "IF A = 1 DO SAY 5\r\nSAY 6\nif a = 1 do say 7\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"", "IF A = 1 ", "SAY 5", "DONE", "SAY 6",
                                             "if a = 1 do say 7"}));
}

TEST(Loader, RewritesLines) {
  testing::World w;
  auto lines = Load(w,
                    "  SAY \"a'b\" ' note  \n"
                    "PREPARE COUNT\n"
                    "x = 1 + _\n"
                    "2\n"
                    "CYCLE\n"
                    "IF X THEN\n"
                    "done\n"
                    "HERE IS start\n"
                    "USE yellow\n"
                    "USE BACKGROUND  BLUE\n"
                    "A = [1 + 2]\x1A"
                    "SAY 99\n");
  // A joined or consumed line leaves an empty entry, so later lines keep their numbers. The text
  // after \x1A is not loaded, which is why SAY 99 is absent.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"SAY \"a'b\"", "", "x = 1 + 2", "", "\xFE", "IF X", "DONE",
                                      "", "USE 14", "USE BACKGROUND  BLUE", "A = (1 + 2)"}));
  EXPECT_EQ(FindNumericVariable(w.in, "count"), 0.0f);
  ASSERT_EQ(w.in.labels.count, 1);
  EXPECT_EQ(w.in.labels.labels[1].name, "START");
  EXPECT_EQ(w.in.labels.labels[1].target_line, 9);
}

TEST(Loader, MacrosReplaceEverywhereElse) {
  testing::World w;
  auto lines = Load(w, "SAY PI\nDEFINE PI 3.14159\nX = Pie + PIPE\nHOW TO AREA\nSAY PI\nLEARN\n");
  EXPECT_EQ(lines[0], "SAY 3.14159");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "X = Pie + 3.14159PE");
  EXPECT_EQ(w.in.how_to.count, 1);
  EXPECT_EQ(w.in.how_to.subprograms[1].rows[0], "AREA");
  EXPECT_EQ(w.in.how_to.subprograms[1].rows[1], "SAY 3.14159");
  EXPECT_EQ(w.in.how_to.subprograms[1].rows[2], "LEARN");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "LEARN");
}

// Macros may grow a line to 1 MiB and the program to 16 MiB; a line the file holds
// that is longer already may keep its length.
TEST(Loader, MacrosGrowLinesAndTheProgramOnlySoFar) {
  std::string long_line = "X$ = \"" + std::string(1500000, 'a') + "\"";
  {
    testing::World w;
    auto lines = Load(w, long_line + "\nDEFINE aaa b\n");
    // Each of the 500000 "aaa" groups shrinks by two characters; the line starts above the limit
    // but does not grow, so it is accepted.
    EXPECT_EQ(lines[0].size(), long_line.size() - 2 * 500000);
  }
  struct Case {
    std::string program, message;
  };
  std::string many_lines;
  // Doubling 400000 Qs keeps each line under 1048576 characters, but 30 such lines come to over 24
  // million, so the program limit is the one that is hit.
  for (int i = 0; i < 30; ++i) many_lines += "SAY \"" + std::string(400000, 'Q') + "\"\n";
  const Case refused[] = {
      {long_line + "\nDEFINE a aa\n", "makes line 1 longer than 1048576 characters (line 2)."},
      {"DEFINE Q " + std::string(1048576, 'q') + "\nSAY Q\n",
       "makes line 2 longer than 1048576 characters (line 1)."},
      {many_lines + "DEFINE Q QQ\n",
       "makes the program longer than 16777216 characters (line 31). Aborting."},
  };
  for (const Case& c : refused) {
    testing::World w;
    EXPECT_THROW(Load(w, c.program), platform::ProcessEnd);
    EXPECT_NE(w.pc.stream.find(c.message), std::string::npos) << c.message;
  }
}

// A long name that nearly fits a long line: each place the name's first letter fits
// is looked at once, not compared in full, and the scan comes to the checks.
TEST(Loader, AMacroNameSearchComesToTheChecks) {
  std::string line = "X$ = \"" + std::string(2000000, 'a') + "\"";
  std::string define = "DEFINE " + std::string(5000, 'a') + "b c";
  {
    testing::World w;
    // After a partial match fails, the search must resume one character on: in "aaab" the match
    // starts at the third letter.
    auto lines = Load(w, "DEFINE ab c\nSAY \"aab aaab\"\n");
    EXPECT_EQ(lines[1], "SAY \"ac aac\"");
  }
  testing::World w;
  w.pc.machine.clock.statement_budget = 10;
  try {
    Load(w, line + "\n" + define + "\n");
    FAIL() << "the lines were searched without a check";
  } catch (const platform::ProcessEnd& end) {
    EXPECT_EQ(end.status, platform::kExitTimeout);
  }
}

TEST(SplitWords, CountsEmptyWords) {
  testing::World w;
  EXPECT_EQ(SplitWords(w.in, "ONE"), 1);
  EXPECT_EQ(SplitWords(w.in, "I FROM  1"), 4);
  EXPECT_EQ(w.in.words.words[1], "I");
  EXPECT_EQ(w.in.words.words[2], "FROM");
  EXPECT_EQ(w.in.words.words[3], "");
  EXPECT_EQ(w.in.words.words[4], "1");
  std::string many;
  for (int i = 0; i < 30; ++i) many += "W ";
  // The blank after the last W opens one more, empty word, hence 31.
  EXPECT_EQ(SplitWords(w.in, many), 31);
}

}  // namespace
}  // namespace interp
