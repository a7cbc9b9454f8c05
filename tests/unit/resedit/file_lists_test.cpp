/*
 * Covers the lists behind a file picker: turning typed text into a full DOS pattern, scanning
 * directories, moving through files and subdirectories by key, and the texts shown for them. A
 * scan takes lists.pattern, refills both lists and gives the files the focus; choosing a
 * subdirectory yields the next pattern to scan. Positions count from 1, and a list without the
 * focus has cur at 0 while its place is remembered. The disk tests work in a temporary directory,
 * the others on lists built in memory.
 */
#include "resedit/ui/file_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cp437.h"
#include "platform/dos.h"
#include "resedit/ui/console.h"
#include "tests/unit/platform/temp_dir.h"

namespace resedit::ui {
namespace {

using platform::testing::TempDir;
using Names = std::vector<std::string>;

TEST(FileLists, TypedPatternsStartAtADrivesRoot) {
  struct Case {
    const char* typed;
    const char* current;
    const char* pattern;
  };
  // Relative text is joined to the current directory, even after a drive letter alone. Dots and
  // doubled backslashes are resolved: D:\\X\\..\\Y becomes D:\\Y, and surplus \"..\" parts stop at
  // the root. A result that names only a directory ends in a backslash.
  const Case cases[] = {
      {"*.GIF", "C:\\TMP", "C:\\TMP\\*.GIF"},
      {"*.GIF", "C:\\", "C:\\*.GIF"},
      {"C:*.GIF", "C:\\TMP", "C:\\TMP\\*.GIF"},
      {"", "C:\\TMP", "C:\\TMP\\"},
      {"SUB\\*.WAV", "C:\\TMP", "C:\\TMP\\SUB\\*.WAV"},
      {"\\GAMES\\*.*", "C:\\TMP", "C:\\GAMES\\*.*"},
      {"D:\\X\\..\\Y\\*.GIF", "C:\\TMP", "D:\\Y\\*.GIF"},
      {"C:\\A\\\\B\\.\\*.GIF", "C:\\TMP", "C:\\A\\B\\*.GIF"},
      {"C:\\A\\B\\..", "C:\\TMP", "C:\\A\\"},
      {"..\\..\\..\\*.GIF", "C:\\TMP", "C:\\*.GIF"},
  };
  for (const Case& c : cases) EXPECT_EQ(FullPattern(c.typed, c.current), c.pattern) << c.typed;
  EXPECT_EQ(DirectoryPart("C:\\TMP\\*.GIF"), "C:\\TMP\\");
  EXPECT_EQ(DirectoryPart("C:\\"), "C:\\");
}

// Fixture with a small directory tree. The TempDir member is constructed before SetUp runs, so the
// relative names used there and in the tests fall inside it. Scan and Choose assert within
// themselves, and a failed ASSERT leaves only the helper, not the test that called it.
class FileListsOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory("Sub");
    for (const char* name : {"a.gif", "B.GIF", "c.txt", "Sub/one.gif", "Sub/two.wav"})
      TempDir::Touch(name);
    std::filesystem::create_directory(".hidden");
    std::filesystem::create_directory("zeta");
    // Taken after TempDir has changed directory, this is the DOS form of the temporary path from
    // which the patterns are built.
    here = platform::dos::CurrentDirectory();
  }
  void Scan(const std::string& pattern) {
    lists.pattern = pattern;
    ASSERT_EQ(ScanPattern(lists), 0) << pattern;
  }
  void Choose(const std::string& subdirectory) {
    const Names& names = lists.subdirectories.names;
    auto it = std::find(names.begin(), names.end(), subdirectory);
    ASSERT_NE(it, names.end()) << subdirectory;
    // Iterators count from 0 and cur from 1, hence the added one. SubdirectoryPattern then reads
    // the chosen entry.
    lists.subdirectories.cur = int(it - names.begin()) + 1;
    Scan(SubdirectoryPattern(lists));
  }

  TempDir dir;
  std::string here;
  PickerLists lists;
};

TEST_F(FileListsOnDisk, ScanListsMatchingFilesAndVisibleSubdirectories) {
  Scan(here + "\\*.GIF");
  // The mask ignores case, but the order is by byte value, which puts the capital B before the
  // small a.
  EXPECT_EQ(lists.files.names, (Names{"B.GIF", "a.gif"}));
  EXPECT_EQ(lists.subdirectories.names, (Names{"..", "Sub", "zeta"}));
  EXPECT_EQ(lists.focus, PickerFocus::kFiles);
  EXPECT_EQ(lists.files.cur, 1);
  EXPECT_EQ(lists.subdirectories.cur, 0);

  // A subdirectory lists every file, whatever the mask was; ".." comes back.
  Choose("Sub");
  EXPECT_EQ(lists.pattern, here + "\\Sub\\");
  EXPECT_EQ(lists.files.names, (Names{"one.gif", "two.wav"}));
  EXPECT_EQ(lists.subdirectories.names, Names{".."});
  Choose("..");
  EXPECT_EQ(lists.pattern, here + "\\");
  EXPECT_EQ(lists.files.names, (Names{"B.GIF", "a.gif", "c.txt"}));

  Scan(here + "\\*.BMP");
  // No match is not an error: Scan has already checked for a result of 0. With no file to take,
  // the field falls back to the bare directory.
  EXPECT_TRUE(lists.files.names.empty());
  TakeSelection(lists);
  EXPECT_EQ(FieldText(lists), common::UpperCase(here + "\\"));
  EXPECT_EQ(PositionText(lists.files), " 0 of 0 ");
}

TEST_F(FileListsOnDisk, TheRootHasNoWayUpAndAFirstLevelDirectoryLeadsToIt) {
  // Drive C: reaches the host's root here, so this test relies on a directory named tmp existing
  // there.
  Scan("C:\\*.*");
  const Names& names = lists.subdirectories.names;
  EXPECT_EQ(std::find(names.begin(), names.end(), ".."), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "tmp"), names.end());

  Scan("C:\\tmp\\*.GIF");
  Choose("..");
  EXPECT_EQ(lists.pattern, "C:\\");
}

TEST_F(FileListsOnDisk, AMissingDirectoryIsAnErrorAndEmptiesTheLists) {
  // Fills the lists first, so that finding them empty after the failed scan means something.
  Scan(here + "\\*.GIF");
  lists.pattern = here + "\\NOWHERE\\*.GIF";
  EXPECT_EQ(ScanPattern(lists), platform::dos::kErrorPathNotFound);
  EXPECT_TRUE(lists.files.names.empty());
  EXPECT_TRUE(lists.subdirectories.names.empty());
}

TEST_F(FileListsOnDisk, CollectingStopsAtTheLimitsInByteOrder) {
  std::filesystem::create_directory("many");
  // The longest name, \"many/f1004.gif\", takes 14 characters and its terminator, so it fits.
  char name[16];
  for (int i = 0; i < 1005; ++i) {
    std::snprintf(name, sizeof name, "many/f%04d.gif", i);
    TempDir::Touch(name);
  }
  for (int i = 0; i < 120; ++i) {
    std::snprintf(name, sizeof name, "many/d%03d", i);
    std::filesystem::create_directory(name);
  }
  Scan(here + "\\many\\*.GIF");
  ASSERT_EQ(lists.files.names.size(), std::size_t(kMaxPickerFiles));
  // Names run from f0000, so f0998 is the 999th and last one kept. The zero padding makes byte
  // order agree with numeric order.
  EXPECT_EQ(lists.files.names.back(), "f0998.gif");
  ASSERT_EQ(lists.subdirectories.names.size(), std::size_t(kMaxPickerSubdirectories));
  EXPECT_EQ(lists.subdirectories.names.front(), "..");
  // The \"..\" entry uses one of the hundred places, which leaves 99 for d000 to d098.
  EXPECT_EQ(lists.subdirectories.names.back(), "d098");
}

// A remembered file from another listing is kept inside the new one and on its page.
TEST_F(FileListsOnDisk, RememberedItemsStayInsideANewListing) {
  Scan(here + "\\*.*");
  // Position 3 is the last of three files, and likewise of the subdirectories. Sub holds two files
  // and only \"..\", so the remembered positions have to shrink to 2 and 1.
  lists.files.cur = 3;
  FocusSubdirectories(lists);
  lists.subdirectories.cur = 3;
  FocusField(lists);
  FocusFiles(lists);
  FocusSubdirectories(lists);
  Choose("Sub");
  EXPECT_EQ(lists.files.cur, 2);
  EXPECT_EQ(lists.files.remembered, 2);
  FocusSubdirectories(lists);
  EXPECT_EQ(lists.subdirectories.cur, 1);
}

// Builds files F1 to Fcount with the given position and first shown entry, taken as they are
// without a range check.
PickerFileList Files(int count, int cur, int top) {
  PickerFileList files;
  for (int i = 1; i <= count; ++i) files.names.push_back("F" + std::to_string(i));
  files.cur = cur;
  files.top = top;
  return files;
}

TEST(FileLists, KeysMoveThroughThreeColumnsOfEight) {
  struct Case {
    int count, cur, top, key;
    int new_cur, new_top;
  };
  // The page shows 24 files, so with 60 the last possible top is 60 - 24 + 1 = 37. Left and Right
  // move by 8, PgUp and PgDn by 24. If the target file does not exist, cur stays and only the page
  // moves: Right from 55 would need file 63, so cur remains 55 and top goes from 30 to 37. In {60,
  // 50, 33} Right reaches 58, and top stops at 37 instead of 41.
  const Case cases[] = {
      {60, 24, 1, kKeyDown, 25, 2},    {60, 60, 37, kKeyDown, 60, 37},
      {60, 2, 2, kKeyUp, 1, 1},        {60, 1, 1, kKeyUp, 1, 1},
      {60, 12, 5, kKeyLeft, 4, 1},     {60, 20, 9, kKeyLeft, 12, 9},
      {60, 5, 3, kKeyLeft, 5, 1},      {12, 5, 1, kKeyLeft, 5, 1},
      {60, 20, 1, kKeyRight, 28, 9},   {60, 50, 33, kKeyRight, 58, 37},
      {60, 55, 30, kKeyRight, 55, 37}, {12, 5, 1, kKeyRight, 5, 1},
      {12, 4, 1, kKeyRight, 12, 1},    {60, 5, 1, kKeyPgDn, 29, 25},
      {60, 30, 25, kKeyPgDn, 54, 37},  {60, 40, 20, kKeyPgDn, 40, 37},
      {12, 5, 1, kKeyPgDn, 5, 1},      {60, 30, 25, kKeyPgUp, 6, 1},
      {60, 50, 37, kKeyPgUp, 26, 13},  {60, 10, 5, kKeyPgUp, 10, 1},
      {60, 30, 20, kKeyHome, 1, 1},    {60, 3, 1, kKeyEnd, 60, 37},
      {24, 3, 1, kKeyEnd, 24, 1},      {10, 3, 1, kKeyEnd, 10, 1},
      {0, 1, 1, kKeyEnd, 1, 1},        {0, 1, 1, kKeyDown, 1, 1},
  };
  for (const Case& c : cases) {
    PickerFileList files = Files(c.count, c.cur, c.top);
    // True means that the key is one of the list's keys, even when nothing moved, as on an empty
    // list.
    EXPECT_TRUE(MoveInFiles(files, c.key));
    EXPECT_EQ(files.cur, c.new_cur) << c.count << " " << c.cur << " " << c.key;
    EXPECT_EQ(files.top, c.new_top) << c.count << " " << c.cur << " " << c.key;
  }
  PickerFileList files = Files(10, 3, 1);
  EXPECT_FALSE(MoveInFiles(files, 'X'));
}

TEST(FileLists, KeysMoveThroughEightSubdirectories) {
  struct Case {
    int count, cur, top, key;
    int new_cur, new_top;
  };
  // Eight entries are shown, so twelve give a last top of 12 - 8 + 1 = 5. With an empty list cur
  // stays 0, even on Home.
  const Case cases[] = {
      {12, 8, 1, kKeyDown, 9, 2}, {12, 12, 5, kKeyDown, 12, 5}, {12, 5, 5, kKeyUp, 4, 4},
      {12, 3, 1, kKeyEnd, 12, 5}, {5, 2, 1, kKeyEnd, 5, 1},     {12, 10, 5, kKeyHome, 1, 1},
      {0, 0, 1, kKeyDown, 0, 1},  {0, 0, 1, kKeyHome, 0, 1},
  };
  for (const Case& c : cases) {
    PickerSubdirectoryList subdirectories;
    for (int i = 1; i <= c.count; ++i) subdirectories.names.push_back("D" + std::to_string(i));
    subdirectories.cur = c.cur;
    subdirectories.top = c.top;
    EXPECT_TRUE(MoveInSubdirectories(subdirectories, c.key));
    EXPECT_EQ(subdirectories.cur, c.new_cur) << c.count << " " << c.cur << " " << c.key;
    EXPECT_EQ(subdirectories.top, c.new_top) << c.count << " " << c.cur << " " << c.key;
  }
}

TEST(FileLists, TheSelectionFollowsTheCurrentFileOnly) {
  PickerLists lists;
  lists.pattern = "C:\\Pics\\*.GIF";
  lists.selection = "*.GIF";
  EXPECT_EQ(FieldText(lists), "C:\\PICS\\*.GIF");
  lists.files = Files(12, 5, 1);
  // Index 4 is file 5, the current one. Byte 0x82 is a small e with acute in code page 437 and
  // 0x90 its capital, so the expected field text needs upper-casing beyond ASCII.
  lists.files.names[4] = "caf\x82.gif";
  TakeSelection(lists);
  EXPECT_EQ(FieldText(lists), "C:\\PICS\\CAF\x90.GIF");
  EXPECT_EQ(PositionText(lists.files), " 5 of 12 ");

  // While the subdirectories have the focus the field keeps the file.
  FocusSubdirectories(lists);
  // The files' cur drops to 0 without the focus, yet the position text and the selection still
  // refer to file 5.
  EXPECT_EQ(lists.files.cur, 0);
  TakeSelection(lists);
  EXPECT_EQ(lists.selection, "caf\x82.gif");
  EXPECT_EQ(PositionText(lists.files), " 5 of 12 ");
  FocusField(lists);
  FocusFiles(lists);
  EXPECT_EQ(lists.files.cur, 5);
}

TEST(FileLists, ThumbsAndNames) {
  struct Thumb {
    int current, count, cells, divisor, cell;
  };
  // The results fit a whole-number step of count / divisor, at least 1, with cell = current / step
  // + 1 held between 2 and cells - 1. For 500 of 999 the step is 45 and the cell 11 + 1 = 12; for
  // 40 of 43 the step is 1, and 41 is held at 23.
  const Thumb thumbs[] = {
      {1, 12, 24, 22, 2},  {5, 12, 24, 22, 6},     {22, 30, 24, 22, 23},   {40, 43, 24, 22, 23},
      {1, 999, 24, 22, 2}, {500, 999, 24, 22, 12}, {999, 999, 24, 22, 23}, {0, 3, 8, 6, 2},
      {5, 12, 8, 6, 3},    {12, 12, 8, 6, 7},
  };
  for (const Thumb& t : thumbs)
    EXPECT_EQ(ThumbCell(t.current, t.count, t.cells, t.divisor), t.cell)
        << t.current << " of " << t.count;

  EXPECT_EQ(ShownName("A.GIF", 13), "A.GIF        ");
  EXPECT_EQ(ShownName("THIRTEEN1.GIF", 13), "THIRTEEN1.GIF");
  // A name of exactly the given width is left whole; a longer one keeps width - 1 characters and
  // ends in a tilde.
  EXPECT_EQ(ShownName("FOURTEEN12.GIF", 13), "FOURTEEN12.G~");
  EXPECT_EQ(ShownName("LONGNAME12", 9), "LONGNAME~");
}

}  // namespace
}  // namespace resedit::ui
