/*
 * Runs the Yes/No and OK/Cancel dialogs, both with a Help button, against scripted keys and mouse
 * clicks. The script has to be set before the call, because a dialog returns only once an answer
 * arrives and ends the run when input is exhausted. Its last screen stays in text memory after it
 * returns, which lets the tests inspect the layout and button frames afterwards. Tables of cases
 * build a new machine per case, so no input or screen carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "resedit/ui/controls.h"
#include "tests/unit/resedit/toolkit_fixture.h"

namespace resedit::ui {
namespace {

using Dialogs = testing::ToolkitTest;
using platform::testing::TempDir;

using Dialog = int (*)(Console&, std::string_view, std::string_view);

TEST_F(Dialogs, ALongMessageIsSplitAfterItsThirtyFifthCharacter) {
  // The four blanks pad the first 31 characters to 35, so the split falls just before \"this\" and
  // the second row starts with a word.
  const std::string message = "No resource file is defined for    this program, create one?";
  ASSERT_EQ(message.size(), 60u);
  pc.Script("y");
  EXPECT_EQ(YesNoHelpDialog(c, message, "RESMSG1"), kAnswerYes);
  EXPECT_EQ(Text(9, 23, 36), message.substr(0, 35) + " ");
  EXPECT_EQ(Text(10, 23, 26), message.substr(35) + " ");
  EXPECT_EQ(Attr(9, 23), 0x70);
  EXPECT_NE(pc.stream.find(message.substr(0, 31)), std::string::npos);  // the message is said
}

TEST_F(Dialogs, AShortMessageAndEveryOkCancelMessageStandOnRowTen) {
  const std::string message = "Fatal Error: This is not a .RES file";  // 36 characters
  // One Esc for each of the two dialogs below.
  pc.Script("{ESC}{ESC}");
  EXPECT_EQ(YesNoHelpDialog(c, "Create it?", ""), kAnswerEsc);
  EXPECT_EQ(Text(10, 23, 12), " Create it? ");
  EXPECT_EQ(OkCancelHelpDialog(c, message, ""), kAnswerEsc);
  // At 36 characters this is longer than the 35 at which the Yes/No dialog split its message, yet
  // OK/Cancel keeps it on one row and leaves row 9 blank.
  EXPECT_EQ(Text(10, 24, 36), message);
  EXPECT_EQ(Text(9, 21, 40), std::string(40, ' '));
}

TEST_F(Dialogs, TheBoxButtonsAndHotLetters) {
  pc.Script("{ESC}");
  YesNoHelpDialog(c, "Sure?", "");
  EXPECT_EQ(CharAt(c, 8, 20), 201);
  EXPECT_EQ(CharAt(c, 15, 61), 188);
  EXPECT_EQ(Text(13, 25, 8), "  Yes   ");
  EXPECT_EQ(CharAt(c, 12, 24), 218);
  EXPECT_EQ(CharAt(c, 12, 33), 183);  // the default button
  // Column 45 is the right corner of the No button, which starts in column 36. Its single-line
  // corner shows that it is not the default.
  EXPECT_EQ(CharAt(c, 12, 45), 191);
  for (int col : {27, 40, 51}) EXPECT_EQ(Attr(13, col), 0x7F) << col;
  EXPECT_EQ(Attr(13, 28), 0x70);
}

TEST_F(Dialogs, KeysThatAnswer) {
  struct Case {
    Dialog dialog;
    const char* keys;
    int answer;
  };
  // OK reports kAnswerYes and Cancel kAnswerNo, so callers treat both dialogs alike. Keys that
  // belong to neither button are passed over: in \"xo{LEFT}N\" only the N answers, and \"syn\"
  // does nothing in the OK/Cancel dialog.
  const Case cases[] = {
      {YesNoHelpDialog, "y", kAnswerYes},           {YesNoHelpDialog, "Y", kAnswerYes},
      {YesNoHelpDialog, " ", kAnswerYes},           {YesNoHelpDialog, "\n", kAnswerYes},
      {YesNoHelpDialog, "s", kAnswerYes},           {YesNoHelpDialog, "n", kAnswerNo},
      {YesNoHelpDialog, "{ESC}", kAnswerEsc},       {YesNoHelpDialog, "xo{LEFT}N", kAnswerNo},
      {OkCancelHelpDialog, "o", kAnswerYes},        {OkCancelHelpDialog, " ", kAnswerYes},
      {OkCancelHelpDialog, "\n", kAnswerYes},       {OkCancelHelpDialog, "c", kAnswerNo},
      {OkCancelHelpDialog, "syn{ESC}", kAnswerEsc},
  };
  for (const Case& k : cases) {
    platform::testing::TestMachine machine;
    Console console(machine.machine);
    machine.Script(k.keys);
    EXPECT_EQ(k.dialog(console, "Message", ""), k.answer) << k.keys;
  }
}

TEST_F(Dialogs, AnAnswerPressesItsButtonForFourTenthsOfASecond) {
  pc.Script("n");
  double start = Seconds();
  EXPECT_EQ(YesNoHelpDialog(c, "Sure?", ""), kAnswerNo);
  EXPECT_NEAR(Seconds() - start, 0.4, 0.01);
  // The No button is left with its pressed frame, while Yes keeps a single-line corner.
  EXPECT_EQ(CharAt(c, 12, 36), 201);
  EXPECT_EQ(CharAt(c, 12, 24), 218);
}

// Driver coordinates of the text cell (row, col).
std::string ClickAt(int row, int col) {
  // A cell is 8 by 8 driver units and the units count from 0, so cell (13, 40) becomes x 312, y
  // 96. The button is held for 0.1 seconds before its release.
  return "{MOUSE " + std::to_string((col - 1) * 8) + " " + std::to_string((row - 1) * 8) +
         "}{LDOWN}{WAIT 0.1}{LUP}";
}

TEST_F(Dialogs, AClickOnAButtonAnswers) {
  struct Case {
    Dialog dialog;
    std::string script;
    int answer;
  };
  // The frame belongs to the button: (12, 24) is a top left corner, (14, 33) and (14, 45) are
  // bottom right ones. In the last case row 15 lies below the buttons and column 35 in the gap
  // between them, so only the Esc answers.
  const Case cases[] = {
      {YesNoHelpDialog, ClickAt(13, 40), kAnswerNo},
      {YesNoHelpDialog, ClickAt(12, 24), kAnswerYes},
      {OkCancelHelpDialog, ClickAt(14, 33), kAnswerYes},
      {OkCancelHelpDialog, ClickAt(14, 45), kAnswerNo},
      {YesNoHelpDialog, ClickAt(15, 40) + ClickAt(13, 35) + "{ESC}", kAnswerEsc},  // beside them
  };
  for (const Case& k : cases) {
    platform::testing::TestMachine machine;
    Console console(machine.machine);
    machine.Script(k.script);
    EXPECT_EQ(k.dialog(console, "Message", ""), k.answer) << k.script;
  }
}

// Help shows its page over the dialog; the key that closes it brings the dialog
// back as it was, Help button included, and the dialog goes on waiting.
TEST_F(Dialogs, HelpShowsItsPageAndLeavesTheDialogOpen) {
  const std::string helps[] = {"h", "{F1}", ClickAt(13, 52)};
  // This dialog never opens help, and its final screen is the reference for the runs below.
  platform::testing::TestMachine plain;
  Console plain_console(plain.machine);
  plain.Script("{ESC}");
  YesNoHelpDialog(plain_console, "Create one?", "RESMSG1");
  // 25 rows of 80 cells at two bytes each make 4000 bytes, so the comparison covers colours as
  // well as characters.
  std::string dialog_screen(
      reinterpret_cast<const char*>(plain.machine.memory.At(platform::kTextVideo)), 4000);
  // The dump named in the script has a relative path and so lands in this directory.
  TempDir dir;
  for (const std::string& help : helps) {
    platform::testing::TestMachine machine;
    Console console(machine.machine);
    // The dump is taken while the help page is up; x then closes the page and Esc answers the
    // dialog underneath.
    machine.Script(help + "{WAIT 1}{SCREEN help.txt}x{ESC}");
    EXPECT_EQ(YesNoHelpDialog(console, "Create one?", "RESMSG1"), kAnswerEsc) << help;
    std::string screen(
        reinterpret_cast<const char*>(machine.machine.memory.At(platform::kTextVideo)), 4000);
    for (int row = 0; row < 25; ++row)
      EXPECT_EQ(screen.substr(row * 160, 160), dialog_screen.substr(row * 160, 160))
          << help << " row " << row + 1;
    std::vector<std::string> shown = testing::ReadDump("help.txt");
    bool page_shown = false;
    for (const std::string& row : shown)
      page_shown |= row.find("RESOURCE \"NAME.RES\"") != std::string::npos;
    EXPECT_TRUE(page_shown) << help;
  }
}

TEST_F(Dialogs, EachTopicHasItsOwnPage) {
  struct Case {
    const char* topic;
    const char* words;
  };
  // An empty topic and an unknown one both lead to the same general page.
  const Case cases[] = {
      {"RESMSG1", "Choose Yes to create one"},
      {"32klimit", "32,767 bytes"},
      {"err", "no room for another entry"},
      {"", "Press the letter shown in white"},
      {"nosuchtopic", "Press the letter shown in white"},
  };
  for (const Case& k : cases) {
    platform::testing::TestMachine machine;
    Console console(machine.machine);
    machine.Script("hx{ESC}");
    OkCancelHelpDialog(console, "Message", k.topic);
    // The page is gone from the screen by now, so its words are looked for in the recorded stream.
    EXPECT_NE(machine.stream.find(k.words), std::string::npos) << k.topic;
  }
}

TEST_F(Dialogs, ADialogWithoutInputEndsTheRunInsteadOfSpinning) {
  // The q answers nothing, and with the script then used up the wait has to end by throwing
  // ProcessEnd.
  pc.Script("q");
  try {
    YesNoHelpDialog(c, "Sure?", "");
    FAIL() << "the dialog returned";
  } catch (const platform::ProcessEnd& end) {
    EXPECT_EQ(end.status, platform::kExitInputEnded);
  }
}

}  // namespace
}  // namespace resedit::ui
