// What the file picker shows, apart from the drawing: the search pattern, the
// sorted file and subdirectory lists with their current and first visible items,
// the selection, and the moves the keys make in them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace resedit::ui {

constexpr int kMaxPickerFiles = 999;
constexpr int kMaxPickerSubdirectories = 100;
constexpr int kFilesShown = 24;  // three columns of eight
constexpr int kSubdirectoriesShown = 8;

enum class PickerFocus { kFiles, kSubdirectories, kField };

struct PickerFileList {
  std::vector<std::string> names;  // sorted by bytes
  int cur = 1;                     // 0 while another area has the focus
  int top = 1;                     // the last visible item is top + 23
  int remembered = 0;              // cur when the focus left; 0 for none
};

struct PickerSubdirectoryList {
  std::vector<std::string> names;  // sorted by bytes, ".." among them below a root
  int cur = 0;                     // 0: no current item
  int top = 1;                     // the last visible item is top + 7
  int remembered = 0;
};

struct PickerLists {
  std::string pattern;    // a directory part ("C:\...\") and a mask
  std::string selection;  // the current file's name; the mask until there is one
  PickerFileList files;
  PickerSubdirectoryList subdirectories;
  PickerFocus focus = PickerFocus::kFiles;
};

// The pattern up to and including its last "\".
std::string DirectoryPart(std::string_view pattern);

// A pattern as typed, made whole: without "\" it is taken in the current
// directory (a drive letter in front of it left out), "\..." is on the current
// drive, and "." and ".." components are resolved, so the directory part always
// starts at a drive's root.
std::string FullPattern(std::string_view typed, std::string_view current_directory);

// Fills both lists for `lists.pattern` and gives the file list the focus. Returns 0, or
// the DOS error of a directory that cannot be searched (the lists then stay empty).
int ScanPattern(PickerLists& lists);

// The new pattern when Enter chooses the current subdirectory: one level up
// for "..", else into it, listing every file there.
std::string SubdirectoryPattern(const PickerLists& lists);

// Up, Down, Left, Right, PgUp, PgDn, Home and End in the file list; false for
// other keys.
bool MoveInFiles(PickerFileList& files, int key);
// Up, Down, Home and End in the subdirectory list; false for other keys.
bool MoveInSubdirectories(PickerSubdirectoryList& subdirectories, int key);

// Tab from the file list: the subdirectory list gets its remembered item (or 1).
void FocusSubdirectories(PickerLists& lists);
// Tab from the subdirectory list: its item is remembered and none is current.
void FocusField(PickerLists& lists);
// Back from the field: the file list gets its remembered file (or 1).
void FocusFiles(PickerLists& lists);

// The current file's name becomes the selection (empty when the list is empty);
// nothing changes while the file list does not have the focus.
void TakeSelection(PickerLists& lists);
// The directory part and the selection, upper-cased, as the field shows them.
std::string FieldText(const PickerLists& lists);

// " 5 of 12 ": the current file (or the remembered one, or 1; 0 in an empty list)
// and the number of files.
std::string PositionText(const PickerFileList& files);

// The cell (1 to cells) of a scroll bar's thumb for item `current` of `count`, one
// cell standing for max(1, count / per_cell_divisor) items; the arrows keep the end
// cells.
int ThumbCell(int current, int count, int cells, int per_cell_divisor);

// A name in a column of `width` characters: padded with blanks, or cut with "~" as
// its last shown character when it is longer.
std::string ShownName(std::string_view name, std::size_t width);

}  // namespace resedit::ui
