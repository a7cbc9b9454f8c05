/*
 * Drives the file picker on a simulated machine with scripted keys, then checks the screen cell by
 * cell or the path handed back. The fixture lays out a directory of small files, and a PickerRun
 * feeds one script to one picker. A script that runs out throws ProcessEnd with the window still
 * up, which lets a test inspect a pick in progress; otherwise the run yields a path or an empty
 * string. Further scripts in a test take a new PickerRun, so no screen contents carry over.
 */
#include "resedit/ui/file_picker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>

#include "common/cp437.h"
#include "platform/dos.h"
#include "platform/process_end.h"
#include "resedit/ui/console.h"
#include "tests/unit/platform/temp_dir.h"
#include "tests/unit/platform/test_machine.h"

namespace resedit::ui {
namespace {

using platform::testing::TempDir;

// An attribute holds the background in its high four bits and the foreground in its low four: 112
// is 0x70, black on light grey, and 14 is yellow on black. kAccentText is not passed to the
// picker; it is what the label and the file count must show.
constexpr uint8_t kWindow = 112, kHighlight = 14, kAccentText = 0x7F;
constexpr char kFill = char(176);

// The picker on a virtual PC as the editor calls it, over a screen of dots.
struct PickerRun {
  // Fills the screen with a known character and attribute, so Untouched can tell a restored screen
  // from one with leftovers.
  PickerRun() : c(pc.machine) {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) PutCellAt(c, row, column, '.', 0x13);
    }
  }
  // The chosen path; "(input ended)" when the script ran out with the picker open.
  std::string Run(std::string_view script, std::string_view mask = "*.GIF") {
    pc.Script(script);
    // Cancelling must overwrite this marker with an empty string; a picker that left the result
    // alone would fail the Esc tests.
    std::string result = "(unset)";
    try {
      FilePicker(c, result, 0, kWindow, kHighlight, 79, true, 1, mask);
    } catch (const platform::ProcessEnd& end) {
      EXPECT_EQ(end.status, 3);
      return "(input ended)";
    }
    return result;
  }
  // Rows and columns count from 1, and characters come back as code page bytes, hence the hex
  // escapes in the expected text.
  std::string Text(int row, int column, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += char(CharAt(c, row, column + i));
    return text;
  }
  bool Untouched() {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (Text(row, 1, kScreenColumns) != std::string(kScreenColumns, '.')) return false;
      for (int column = 1; column <= kScreenColumns; ++column) {
        if (AttributeAt(c, row, column) != 0x13) return false;
      }
    }
    return true;
  }

  // Must stay above c: members are built in declaration order, and the console is made from
  // pc.machine.
  platform::testing::TestMachine pc;
  Console c;
};

// The field and the returned path are in upper case while the lists keep the case on disk.
std::string Upper(const std::string& s) {
  return common::UpperCase(s);
}

// The field as it shows a short path: the path, then fill characters to 48 columns.
std::string ShownField(const std::string& path) {
  // Takes at most 48 characters: the subtraction is unsigned, so a longer path would ask for a
  // huge fill. An 8-character path gets 40.
  return path + std::string(48 - path.size(), kFill);
}

std::string Repeat(std::string_view item, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += item;
  return out;
}

class FilePickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[16];
    for (int i = 1; i <= 12; ++i) {
      // Two digits keep alphabetical and numeric order the same, so the fifth file listed is
      // pic05.gif.
      std::snprintf(name, sizeof name, "pic%02d.gif", i);
      TempDir::Touch(name, name);
    }
    TempDir::Touch("notes.txt");
    std::filesystem::create_directory("Sounds");
    TempDir::Touch("Sounds/ding.wav");
    TempDir::Touch("Sounds/read.me");
    std::filesystem::create_directory(".git");
    here = platform::dos::CurrentDirectory() + "\\";
  }
  TempDir dir;
  std::string here;  // the current directory with its "\"
  // Built before SetUp runs, but the directory is read only when Run is called, so a test may
  // change it first.
  PickerRun run;
};

TEST_F(FilePickerTest, OpensOnTheCurrentDirectoryAndShowsThePosition) {
  EXPECT_EQ(run.Run("{DOWN}{DOWN}{DOWN}{DOWN}"), "(input ended)");
  // The window, its two panels and the label, over what was there.
  EXPECT_EQ(run.Text(4, 9, 2), "\xDA\xC4");
  EXPECT_EQ(run.Text(8, 11, 1), "\xDA");
  EXPECT_EQ(run.Text(8, 58, 1), "\xDA");
  EXPECT_EQ(run.Text(6, 11, 10), "File Name:");
  EXPECT_EQ(AttributeAt(run.c, 6, 11), kAccentText);
  EXPECT_EQ(run.Text(19, 13, 6), " Open ");
  // Three columns of eight; the fifth file is current and named in the field.
  EXPECT_EQ(run.Text(9, 12, 14), " pic01.gif    ");
  EXPECT_EQ(run.Text(13, 12, 14), " pic05.gif    ");
  EXPECT_EQ(AttributeAt(run.c, 13, 13), kHighlight);
  EXPECT_EQ(AttributeAt(run.c, 9, 13), kWindow);
  EXPECT_EQ(run.Text(9, 26, 14), " pic09.gif    ");
  EXPECT_EQ(run.Text(12, 26, 14), " pic12.gif    ");
  EXPECT_EQ(run.Text(13, 26, 14), std::string(14, ' '));
  EXPECT_EQ(run.Text(9, 40, 14), std::string(14, ' '));
  EXPECT_EQ(run.Text(6, 22, 48), ShownField(Upper(here) + "PIC05.GIF"));
  EXPECT_EQ(run.Text(17, 13, 14), "\xB4 5 of 12    \xC3");
  EXPECT_EQ(AttributeAt(run.c, 17, 15), kAccentText);
  // The scroll bars: the file thumb follows the current file, the subdirectory one
  // rests at its top while no subdirectory is current.
  EXPECT_EQ(run.Text(17, 29, 24), "\x1B\xB0\xB0\xB0\xB0\xDB" + std::string(17, '\xB0') + "\x1A");
  // Eight rows: an arrow at each end and six cells between, with the thumb in the first of them.
  std::string bar;
  for (int row = 9; row <= 16; ++row) bar += run.Text(row, 69, 1);
  EXPECT_EQ(bar, "\x18\xDB\xB0\xB0\xB0\xB0\xB0\x19");
  // Subdirectories, hidden ones left out, ".." below the root.
  EXPECT_EQ(run.Text(9, 59, 10), " ..       ");
  EXPECT_EQ(run.Text(10, 59, 10), " Sounds   ");
  EXPECT_EQ(run.Text(11, 59, 10), std::string(10, ' '));
}

TEST_F(FilePickerTest, EnterOpensTheCurrentFileAndEscGivesNothing) {
  std::string chosen = run.Run("{END}{UP}{ENTER}");
  EXPECT_EQ(chosen, Upper(here) + "PIC11.GIF");
  EXPECT_TRUE(run.Untouched());
  platform::dos::File f;
  // The path is in upper case and the file on disk in lower case; the returned name must open it
  // all the same.
  EXPECT_TRUE(f.OpenRead(chosen));

  // Esc from the files, the subdirectories and the field, then after other keys in the file list.
  for (const char* script : {"{ESC}", "{TAB}{ESC}", "{TAB}{TAB}{ESC}", "X{RIGHT}{ESC}"}) {
    PickerRun again;
    EXPECT_EQ(again.Run(script), "") << script;
    EXPECT_TRUE(again.Untouched()) << script;
  }
}

TEST_F(FilePickerTest, NoMatchingFilesLeavesTheDirectoryInTheField) {
  // No file here matches, and the one in Sounds does not count, so Enter and Down have nothing to
  // act on and the picker stays open.
  EXPECT_EQ(run.Run("{ENTER}{DOWN}{ENTER}", "*.WAV"), "(input ended)");
  EXPECT_EQ(run.Text(17, 13, 14), "\xB4 0 of 0     \xC3");
  EXPECT_EQ(run.Text(9, 12, 14), std::string(14, ' '));
  EXPECT_EQ(run.Text(6, 22, 48), ShownField(Upper(here)));
}

TEST_F(FilePickerTest, TabGoesRoundTheAreasAndRemembersTheFile) {
  // Makes pic03 current, then goes from ".." to Sounds. The count and the field keep pic03
  // although its row loses the highlight.
  EXPECT_EQ(run.Run("{DOWN}{DOWN}{TAB}{DOWN}"), "(input ended)");
  EXPECT_EQ(AttributeAt(run.c, 11, 13), kWindow);  // no current file
  EXPECT_EQ(run.Text(17, 13, 14), "\xB4 3 of 12    \xC3");
  EXPECT_EQ(AttributeAt(run.c, 10, 60), kHighlight);  // Sounds
  EXPECT_EQ(run.Text(6, 22, 48), ShownField(Upper(here) + "PIC03.GIF"));

  PickerRun field;
  EXPECT_EQ(field.Run("{DOWN}{DOWN}{TAB}{DOWN}{TAB}"), "(input ended)");
  EXPECT_EQ(AttributeAt(field.c, 10, 60), kWindow);
  EXPECT_EQ(AttributeAt(field.c, 6, 22), kHighlight);

  PickerRun back;
  // The third Tab returns to the files at pic03, so Down gives pic04.
  EXPECT_EQ(back.Run("{DOWN}{DOWN}{TAB}{DOWN}{TAB}{TAB}{DOWN}{ENTER}"), Upper(here) + "PIC04.GIF");
}

TEST_F(FilePickerTest, SubdirectoriesListEveryFileAndLeadBack) {
  // Entering a subdirectory drops the mask: both names are listed though neither is a .GIF.
  EXPECT_EQ(run.Run("{TAB}{DOWN}{ENTER}"), "(input ended)");
  EXPECT_EQ(run.Text(9, 12, 14), " ding.wav     ");
  EXPECT_EQ(run.Text(10, 12, 14), " read.me      ");
  EXPECT_EQ(run.Text(9, 59, 10), " ..       ");
  EXPECT_EQ(run.Text(6, 22, 48), ShownField(Upper(here) + "SOUNDS\\DING.WAV"));

  // Up again: every file of the directory, not only the pictures.
  PickerRun up;
  EXPECT_EQ(up.Run("{TAB}{DOWN}{ENTER}{TAB}{ENTER}{END}"), "(input ended)");
  EXPECT_EQ(up.Text(17, 13, 14), "\xB4 13 of 13   \xC3");
  EXPECT_EQ(up.Text(9, 12, 14), " notes.txt    ");
  EXPECT_EQ(up.Text(13, 26, 14), " pic12.gif    ");

  PickerRun open;
  // The second Enter opens a file without another Tab, so the keys go to the file list again after
  // a change of directory.
  EXPECT_EQ(open.Run("{TAB}{DOWN}{ENTER}{ENTER}"), Upper(here) + "SOUNDS\\DING.WAV");
}

TEST_F(FilePickerTest, AMaskTypedInTheFieldListsWhatItMatches) {
  std::string erase = Repeat("{BKSP}", 9);  // "PIC01.GIF"
  EXPECT_EQ(run.Run("{TAB}{TAB}" + erase + "*.*{ENTER}"), "(input ended)");
  EXPECT_EQ(run.Text(17, 13, 14), "\xB4 1 of 13    \xC3");
  EXPECT_EQ(run.Text(6, 22, 48), ShownField(Upper(here) + "NOTES.TXT"));

  // Typed letters are upper-cased; a name without "\" is in the current directory.
  PickerRun typed;
  // Wipes the directory as well as the name. The first Enter then lists the match and the second
  // opens it.
  std::string all = Repeat("{BKSP}", int(here.size()) + 9);
  EXPECT_EQ(typed.Run("{TAB}{TAB}" + all + "n*.txt{ENTER}{ENTER}"), Upper(here) + "NOTES.TXT");
}

TEST_F(FilePickerTest, FromAFirstLevelDirectoryUpIsTheRoot) {
  std::filesystem::current_path("/tmp");
  EXPECT_EQ(run.Run("{TAB}{ENTER}"), "(input ended)");
  EXPECT_EQ(run.Text(6, 22, 3), "C:\\");
  EXPECT_NE(run.Text(6, 22, 7), "C:\\TMP\\");
  // What the real root holds is not known here, so the rows are only checked for the absence of
  // "..".
  for (int row = 9; row <= 16; ++row) EXPECT_NE(run.Text(row, 59, 3), " ..") << row;

  PickerRun root;
  std::filesystem::current_path("/");
  EXPECT_EQ(root.Run("{TAB}"), "(input ended)");
  for (int row = 9; row <= 16; ++row) EXPECT_NE(root.Text(row, 59, 3), " ..") << row;
}

TEST_F(FilePickerTest, PagesOfTwentyFourFiles) {
  std::filesystem::create_directory("many");
  std::filesystem::current_path("many");
  char name[16];
  for (int i = 1; i <= 30; ++i) {
    std::snprintf(name, sizeof name, "f%02d.gif", i);
    TempDir::Touch(name);
  }
  // A page is 3 columns of 8, so PgDn goes from file 1 to 25, and the last full page starts at 30
  // - 24 + 1 = 7. File 25 is 18 places after file 7: two whole columns and two rows, which is row
  // 11, column 40.
  EXPECT_EQ(run.Run("{PGDN}"), "(input ended)");
  EXPECT_EQ(run.Text(9, 12, 14), " f07.gif      ");  // the last page starts at 7
  EXPECT_EQ(run.Text(11, 40, 14), " f25.gif      ");
  EXPECT_EQ(AttributeAt(run.c, 11, 41), kHighlight);
  EXPECT_EQ(run.Text(16, 40, 14), " f30.gif      ");
  EXPECT_EQ(run.Text(17, 13, 14), "\xB4 25 of 30   \xC3");
  EXPECT_EQ(run.Text(17, 29, 24), "\x1B" + std::string(21, '\xB0') + "\xDB\x1A");

  PickerRun back;
  EXPECT_EQ(back.Run("{PGDN}{PGUP}{LEFT}{ENTER}"),
            Upper(platform::dos::CurrentDirectory()) + "\\F01.GIF");
}

TEST_F(FilePickerTest, LongNamesAreCutInTheListsButOpenWhole) {
  std::filesystem::create_directory("AVeryLongFolderName");
  TempDir::Touch("a-picture-with-a-long-name.gif", "long");
  // A name too long for its cell keeps 12 characters in the file list or 8 among the
  // subdirectories, then "~".
  EXPECT_EQ(run.Run(""), "(input ended)");
  EXPECT_EQ(run.Text(9, 12, 14), " a-picture-wi~");
  EXPECT_EQ(run.Text(9, 59, 10), " ..       ");
  EXPECT_EQ(run.Text(10, 59, 10), " AVeryLon~");

  std::string chosen = PickerRun().Run("{ENTER}");
  EXPECT_EQ(chosen, Upper(here) + "A-PICTURE-WITH-A-LONG-NAME.GIF");
  platform::dos::File f;
  EXPECT_TRUE(f.OpenRead(chosen));
}

// A path wider than the field: the field shows its end and scrolls; what opens is
// the whole path.
TEST_F(FilePickerTest, ALongPathScrollsInTheField) {
  std::string deep = "a-folder-with-a-long-name/and-another-long-one";
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  TempDir::Touch("x.gif", "deep");
  std::string path = Upper(platform::dos::CurrentDirectory()) + "\\X.GIF";
  // Guards the substr calls below: a shorter path would not scroll, and under 47 characters the
  // start position would wrap round.
  ASSERT_GT(path.size(), 48u);

  EXPECT_EQ(run.Run(""), "(input ended)");
  // The last 47 characters and one fill, so a column stays free after the end of the path.
  EXPECT_EQ(run.Text(6, 22, 48), path.substr(path.size() - 47) + kFill);
  EXPECT_EQ(run.Text(6, 70, 1), " ");  // nothing past the field

  PickerRun home;
  EXPECT_EQ(home.Run("{TAB}{TAB}{HOME}"), "(input ended)");
  EXPECT_EQ(home.Text(6, 22, 48), path.substr(0, 48));

  std::string chosen = PickerRun().Run("{ENTER}");
  EXPECT_EQ(chosen, path);
  platform::dos::File f;
  EXPECT_TRUE(f.OpenRead(chosen));
}

TEST_F(FilePickerTest, AMissingPathShowsTheErrorAndGivesNothing) {
  std::string typed =
      "{TAB}{TAB}" + Repeat("{BKSP}", int(here.size()) + 9) + "\\NOWHERE\\*.GIF{ENTER}";
  EXPECT_EQ(run.Run(typed), "(input ended)");
  bool shown = false;
  for (int row = 1; row <= kScreenRows; ++row)
    shown = shown || run.Text(row, 1, 80).find("  Path or File not Found  ") != std::string::npos;
  EXPECT_TRUE(shown);

  // The next key closes the error and the picker together. Unlike Esc, this leaves the window on
  // the screen.
  PickerRun after_key;
  EXPECT_EQ(after_key.Run(typed + "x"), "");
  EXPECT_EQ(after_key.Text(4, 9, 1), "\xDA");  // the caller draws its screen again
}

TEST_F(FilePickerTest, NamesOutsideTheCodePageOpen) {
  std::filesystem::create_directory("accents");
  std::filesystem::current_path("accents");
  // Code page 437 has é as 0x82 and its capital as 0x90; the other name's character is not in it
  // and shows as "?". That sorts before "c", so the file comes first although its bytes on disk
  // would put it last.
  TempDir::Touch("caf\xC3\xA9.gif", "cafe");
  TempDir::Touch("\xE4\xB8\xAD.gif", "cjk");
  EXPECT_EQ(run.Run(""), "(input ended)");
  EXPECT_EQ(run.Text(9, 12, 14), " ?.gif        ");
  EXPECT_EQ(run.Text(10, 12, 14), " caf\x82.gif     ");

  std::string dir_part = Upper(platform::dos::CurrentDirectory()) + "\\";
  // The returned names differ from those on disk, so the contents prove which file was opened.
  for (const auto& [script, name, contents] :
       {std::tuple{"{ENTER}", "?.GIF", "cjk"},
        std::tuple{"{DOWN}{ENTER}", "CAF\x90.GIF", "cafe"}}) {
    std::string chosen = PickerRun().Run(script);
    EXPECT_EQ(chosen, dir_part + name);
    platform::dos::File f;
    std::string bytes;
    ASSERT_TRUE(f.OpenRead(chosen)) << chosen;
    ASSERT_TRUE(f.ReadAll(bytes));
    EXPECT_EQ(bytes, contents);
  }
}

}  // namespace
}  // namespace resedit::ui
