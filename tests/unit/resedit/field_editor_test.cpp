/*
 * Exercises EditField, which edits a blank-padded string in place on the screen. The string's
 * length sets the field's capacity, an optional last argument narrows the part shown, and the key
 * argument works both ways: 255 on entry only draws, while after an edit it holds the key that
 * ended it. Enter, Tab, Up and Down keep the edited text, whereas Esc restores the old value. Most
 * tests script the keys first, then compare the value, the key, the screen or the speaker.
 */
#include <gtest/gtest.h>

#include <string>

#include "resedit/ui/windows.h"
#include "tests/unit/resedit/toolkit_fixture.h"

namespace resedit::ui {
namespace {

using FieldEditor = testing::ToolkitTest;
using platform::testing::TempDir;

constexpr char kFill = char(176);
const std::string kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Also cuts a text longer than the width, since resize works both ways; the callers pass texts
// that fit.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST_F(FieldEditor, DrawingOnlyShowsTheEmptyPartAsFillCharacters) {
  std::string path = Padded("C:\\TEMP\\*.GIF", 48);
  // With 255 the call reads no input and leaves both key and value as they were. The 13 characters
  // of the path plus 35 fill characters make up the 48 columns.
  int key = 255;
  SetColours(c, 14, 0);
  EditField(c, kLetters, path, 6, 22, kFill, key);
  EXPECT_EQ(Text(6, 22, 48), "C:\\TEMP\\*.GIF" + std::string(35, kFill));
  EXPECT_EQ(Attr(6, 22), 0x0E);
  EXPECT_EQ(key, 255);
  EXPECT_EQ(path, Padded("C:\\TEMP\\*.GIF", 48));

  std::string blank(10, ' ');
  EditField(c, kLetters, blank, 8, 1, '.', key);
  EXPECT_EQ(Text(8, 1, 10), "..........");
}

TEST_F(FieldEditor, EditingKeys) {
  struct Case {
    const char* value;
    const char* keys;
    const char* allowed;
    const char* result;
    int key;
  };
  // The leading byte makes typed letters upper case, as \"xy\" giving \"XY\" shows below; \\x19
  // does the reverse. It stands in a literal of its own because the hex escape would otherwise
  // take in the letters A to F after it.
  const char* upper =
      "\x18"
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
  // Values are padded to ten characters, and the cursor starts just after the text in insert mode.
  // For \"ABCDE\" two Lefts therefore put it on D, and Z goes in before it.
  const Case cases[] = {
      {"ABCDE", "{HOME}X\n", upper, "XABCDE", kKeyEnter},      // insert pushes the rest right
      {"ABCDE", "{INS}{HOME}X\n", upper, "XBCDE", kKeyEnter},  // overwrite replaces
      {"ABCDE", "{INS}{INS}{HOME}X\n", upper, "XABCDE", kKeyEnter},
      {"ABCDEFGHIJ", "{HOME}K\n", upper, "KABCDEFGHI", kKeyEnter},  // the last drops off
      {"ABCDE", "{HOME}{RIGHT}{DEL}\n", upper, "ACDE", kKeyEnter},
      {"ABCDE", "{END}{DEL}\n", upper, "ABCDE", kKeyEnter},
      {"ABCDE", "{BKSP}\n", upper, "ABCD", kKeyEnter},
      {"ABCDE", "{HOME}{BKSP}\n", upper, "ABCDE", kKeyEnter},
      {"ABCDE", "{LEFT}{LEFT}Z\n", upper, "ABCZDE", kKeyEnter},
      {"ABCDE", "{RIGHT}{RIGHT}Z\n", upper, "ABCDEZ", kKeyEnter},  // not past the text
      {"ABCDE", "{HOME}{LEFT}Z\n", upper, "ZABCDE", kKeyEnter},
      {"ABCDE", "xy\n", upper, "ABCDEXY", kKeyEnter},
      {"abc", "Q\n",
       "\x19"
       "abcdefghijklmnopqrstuvwxyz",
       "abcq", kKeyEnter},
      {"ABC", "1a\n", "ABC", "ABC", kKeyEnter},            // not allowed, and not upper-cased
      {"ABCDE", "{HOME}  \n", upper, "ABCDE", kKeyEnter},  // leading blanks go
      {"AB", "C{TAB}", upper, "ABC", kKeyTab},
      {"AB", "C{UP}", upper, "ABC", kKeyUp},
      {"AB", "C{DOWN}", upper, "ABC", kKeyDown},
      {"AB", "CD{BKSP}{ESC}", upper, "AB", kKeyEsc},  // Esc keeps the value
  };
  for (const Case& k : cases) {
    platform::testing::TestMachine machine;
    Console console(machine.machine);
    machine.Script(k.keys);
    std::string value = Padded(k.value, 10);
    // Anything typed is read only because this is not 255.
    int key = 0;
    EditField(console, k.allowed, value, 3, 5, '.', key);
    EXPECT_EQ(value, Padded(k.result, 10)) << k.value << " " << k.keys;
    EXPECT_EQ(key, k.key) << k.keys;
    // A character that is not allowed is dropped silently, as is a Backspace at the start or a Del
    // at the end.
    EXPECT_TRUE(machine.machine.speaker.played.empty()) << k.keys;
  }
}

TEST_F(FieldEditor, TheFieldShowsTheEditAndEscPutsTheValueBack) {
  std::string value = Padded("AB", 6);
  int key = 0;
  TempDir dir;
  pc.Script("{HOME}X{SCREEN typed.txt}{ESC}");
  EditField(c, kLetters, value, 2, 3, '_', key);
  // Dump rows and columns count from 0, so [1] and 2 stand for row 2, column 3 of the screen.
  EXPECT_EQ(testing::ReadDump("typed.txt")[1].substr(2, 6), "XAB___");
  EXPECT_EQ(Text(2, 3, 6), "AB____");
  EXPECT_EQ(value, Padded("AB", 6));
}

TEST_F(FieldEditor, TheModeShowsInTheCursorsShape) {
  std::string value = Padded("AB", 6);
  int key = 0;
  pc.Script("\n");
  EditField(c, kLetters, value, 2, 3, '_', key);
  EXPECT_EQ(platform::video::CursorShape(pc.machine).start, 11);  // insert
  EXPECT_EQ(platform::video::CursorShape(pc.machine).end, 12);
  // The field starts in column 3 and holds two characters, which puts the cursor in column 5.
  EXPECT_EQ(CursorColumn(c), 5);  // after the text
  pc.Script("{INS}\n");
  EditField(c, kLetters, value, 2, 3, '_', key);
  // InsertActive reads 1 once Ins has switched the editor to overwriting.
  EXPECT_EQ(InsertActive(c), 1);
  EXPECT_EQ(platform::video::CursorShape(pc.machine).start, 0);  // overwrite
  EXPECT_EQ(platform::video::CursorShape(pc.machine).end, 13);
}

TEST_F(FieldEditor, KeysThatAreNotTheEditorsBeep) {
  struct Case {
    const char* value;
    const char* keys;
  };
  // The third case types at the end of a full field, where nothing can be pushed out, so the K is
  // refused with a beep. After Home the same key would go in and drop the last character.
  const Case cases[] = {{"AB", "{F2}\n"}, {"AB", "{PGUP}\n"}, {"ABCDEFGHIJ", "K\n"}};
  for (const Case& k : cases) {
    platform::testing::TestMachine machine;
    Console console(machine.machine);
    machine.Script(k.keys);
    std::string value = Padded(k.value, 10);
    int key = 0;
    EditField(console, kLetters, value, 3, 5, '.', key);
    EXPECT_EQ(machine.machine.speaker.played.size(), 1u) << k.keys;
    EXPECT_EQ(value, Padded(k.value, 10)) << k.keys;
  }
}

// A 60-character value in 20 columns: the shown part follows the cursor, and the
// whole value comes back.
TEST_F(FieldEditor, ANarrowerFieldScrollsWithTheCursor) {
  Pattern();
  // Column 30 is the first one past a 20-column field starting at 10; its character must survive
  // all the drawing below.
  const uint8_t beyond = CharAt(c, 5, 30);
  std::string value = Padded(kLetters, 60);
  int key = 255;
  EditField(c, kLetters, value, 5, 10, '.', key, 20);
  // The cursor stands at position 27, after the 26 letters, and is the last position shown. The
  // view thus covers positions 8 to 27: H to Z and one fill character.
  EXPECT_EQ(Text(5, 10, 20), kLetters.substr(7) + ".");  // where the cursor starts
  EXPECT_EQ(CharAt(c, 5, 30), beyond);

  TempDir dir;
  pc.Script("{HOME}{SCREEN home.txt}{END}ZZ{SCREEN end.txt}\n");
  key = 0;
  EditField(c, kLetters, value, 5, 10, '.', key, 20);
  EXPECT_EQ(testing::ReadDump("home.txt")[4].substr(9, 20), kLetters.substr(0, 20));
  // Two more letters move the cursor to position 29, so the view starts at position 10, the letter
  // J.
  EXPECT_EQ(testing::ReadDump("end.txt")[4].substr(9, 20), kLetters.substr(9) + "ZZ.");
  EXPECT_EQ(CursorColumn(c), 29);
  EXPECT_EQ(CharAt(c, 5, 30), beyond);
  EXPECT_EQ(value, Padded(kLetters + "ZZ", 60));

  std::string wide = Padded("AB", 10);
  pc.Script("\n");
  EditField(c, kLetters, wide, 7, 1, '.', key, 20);  // wider than the value: as it is
  EXPECT_EQ(Text(7, 1, 10), "AB........");
  EXPECT_NE(CharAt(c, 7, 11), '.');
}

}  // namespace
}  // namespace resedit::ui
