#include <gtest/gtest.h>

#include <string>

#include "platform/speaker.h"
#include "resedit/ui/controls.h"
#include "tests/unit/resedit/toolkit_fixture.h"

namespace resedit::ui {
namespace {

using InputFields = testing::ToolkitTest;

TEST_F(InputFields, TheTextTypedAfterThePrompt) {
  Pattern();
  SetColours(c, 15, 1);
  Locate(c, 5, 3);
  pc.Script("ab{INS}{F2}{LEFT}c\n");
  EXPECT_EQ(InputField(c, "Name: ", 10, ""), "abc");
  EXPECT_EQ(Text(5, 3, 16), "Name: abc       ");
  EXPECT_EQ(Attr(5, 18), 0x1F);  // the field's blanks in the current colours
  EXPECT_NE(CharAt(c, 5, 19), ' ');
  EXPECT_FALSE(pc.machine.video.cursor_visible);  // Enter turns it off
  EXPECT_EQ(pc.stream, "Name:\n");                // the prompt is said; the echo is not
}

TEST_F(InputFields, EditingKeys) {
  struct Case {
    const char* keys;
    int width;
    const char* text;
  };
  const Case cases[] = {
      {"abc{BKSP}{BKSP}d\n", 10, "ad"},
      {"a{ESC}", 10, ""},
      {"ab{TAB}\n", 10, "ab        "},
      {"abc{TAB}\n", 10, "abc"},  // eight more do not fit
      {"q", 0, "q"},              // a one-key field
      {"Q", -1, "Q"},
      {"{TAB}x\n", 40, "        x"},
  };
  for (const Case& k : cases) {
    platform::testing::TestMachine machine;
    Console console(machine.machine);
    machine.Script(k.keys);
    EXPECT_EQ(InputField(console, "? ", k.width, ""), k.text) << k.keys;
  }
}

TEST_F(InputFields, AFullFieldTakesOnlyBackspaceAndEnter) {
  const std::string forty(40, 'x');
  pc.Script(forty + "y*{TAB}{BKSP}z\n");
  Locate(c, 2, 1);
  EXPECT_EQ(InputField(c, "", 40, "*"), std::string(39, 'x') + "z");
  EXPECT_TRUE(pc.machine.speaker.played.empty());  // a refused key in a full field is ignored
  EXPECT_EQ(Text(2, 1, 41), std::string(39, 'x') + "z ");
}

TEST_F(InputFields, BackspaceRedrawsTheFieldAndPutsTheCursorAfterTheText) {
  Locate(c, 3, 5);
  pc.Script("abc{BKSP}{BKSP}\n");
  InputField(c, ">", 6, "");
  EXPECT_EQ(Text(3, 5, 8), ">a      ");
  EXPECT_EQ(CursorRow(c), 3);
  EXPECT_EQ(CursorColumn(c), 7);
}

TEST_F(InputFields, ARefusedCharacterSoundsTheToneAndIsLeftOut) {
  pc.Script("a\\b:{BKSP}{BKSP}{BKSP}\n");
  EXPECT_EQ(InputField(c, "", 10, "\\:"), "");
  const auto& played = pc.machine.speaker.played;
  ASSERT_EQ(played.size(), 3u);  // two refused characters, one Backspace on nothing
  for (const auto& tone : played) {
    EXPECT_EQ(tone.frequency_hz, 400);
    EXPECT_NEAR(tone.seconds, platform::speaker::kTimerTickSeconds / 2, 1e-9);
  }
}

}  // namespace
}  // namespace resedit::ui
