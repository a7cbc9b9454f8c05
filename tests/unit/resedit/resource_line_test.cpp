#include "resedit/editor/resource_line.h"

#include <gtest/gtest.h>

namespace resedit {
namespace {

TEST(ResourceLines, TheNameIsTheRestOfTheLineWithoutItsFirstAndLastCharacter) {
  struct Case {
    const char* line;
    const char* name;
  };
  const Case cases[] = {
      {"RESOURCE \"GAME.RES\"", "GAME.RES"},
      {"resource   \"pics.res\"", "pics.res"},  // any letter case, leading blanks dropped
      {"RESOURCE GAME.RES", "AME.RE"},          // no quotes: the name loses both ends
      {"RESOURCE\"A.RES\"  ", "A.RES\" "},      // trailing blanks stay; the last one goes
      {"RESOURCE \"\"", ""},
      {"RESOURCE \"", ""},
      {"RESOURCE", ""},
      {"  RESOURCE \"X.RES\"", ""},  // the word must open the line
      {"RESOURCEFUL \"X.RES\"", "UL \"X.RES"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResourceNameOfLine(c.line), c.name) << c.line;
}

TEST(ResourceLines, TheLastResourceLineWins) {
  EXPECT_EQ(FindResourceFileName({"SAY 1", "RESOURCE \"A.RES\"", "RESOURCE \"B.RES\"", "END"}),
            "B.RES");
  EXPECT_EQ(FindResourceFileName({"RESOURCE \"A.RES\"", "RESOURCE"}), "");
  EXPECT_EQ(FindResourceFileName({"SAY \"RESOURCE\""}), "");
  EXPECT_EQ(FindResourceFileName({}), "");
}

}  // namespace
}  // namespace resedit
