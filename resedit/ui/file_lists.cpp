/*
 * Holds the state changes behind a file picker: a search pattern, the files it finds, the
 * subdirectories next to them and a text field. FullPattern makes typed text absolute and
 * ScanPattern fills both lists from the stored pattern, after which the move functions shift a
 * list's cur and top, both counted from 1. When the focus leaves a list, its cur goes into
 * remembered and becomes 0, meaning no current item. The last functions turn this state into texts
 * and a thumb position for the screen.
 */
#include "resedit/ui/file_lists.h"

#include <algorithm>

#include "common/cp437.h"
#include "platform/dos.h"
#include "resedit/ui/console.h"

namespace resedit::ui {
namespace {

bool HasDrive(std::string_view s) {
  return s.size() >= 2 && s[1] == ':' &&
         ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// `path`, which starts with "X:\", with its "." and ".." components resolved (never
// above the root); it ends in "\" when its last component named a directory.
std::string ResolveDots(std::string_view path) {
  std::string root(path.substr(0, 3));
  std::vector<std::string_view> parts;
  std::size_t start = 3;
  bool ends_in_directory = true;
  for (std::size_t i = 3; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '\\') continue;
    std::string_view part = path.substr(start, i - start);
    start = i + 1;
    ends_in_directory = part.empty() || part == "." || part == "..";
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
  }
  std::string out = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    out += parts[i];
    if (i + 1 < parts.size() || ends_in_directory) out += '\\';
  }
  return out;
}

// Every name a search gives (with the attribute exactly as asked for directories),
// up to `limit`.
int Collect(std::string_view pattern, uint8_t attributes, std::size_t limit,
            std::vector<std::string>& names) {
  platform::dos::DirectorySearch search;
  platform::dos::FoundEntry found;
  int error = platform::dos::FindFirst(search, pattern, attributes, found);
  // Reaching the limit ends the loop with error 0, so a cut-off list counts as success.
  for (; error == 0 && names.size() < limit; error = platform::dos::FindNext(search, found)) {
    // A DOS search for directories also returns ordinary files, so the attribute has to match
    // exactly; a directory with a further bit set, such as hidden, is left out too.
    bool wanted = attributes == 0 || found.attribute == attributes;
    if (wanted) names.push_back(found.name);
  }
  return error == platform::dos::kErrorNoMoreFiles ? 0 : error;
}

int FileCount(const PickerFileList& files) {
  return int(files.names.size());
}

int SubdirectoryCount(const PickerSubdirectoryList& subdirectories) {
  return int(subdirectories.names.size());
}

int LastTop(int count, int shown) {
  return std::max(1, count - shown + 1);
}

}  // namespace

std::string DirectoryPart(std::string_view pattern) {
  std::size_t slash = pattern.rfind('\\');
  return slash == std::string_view::npos ? std::string()
                                         : std::string(pattern.substr(0, slash + 1));
}

// With C:\ART as the current directory, *.PIC becomes C:\ART\*.PIC, \NEW\*.PIC becomes
// C:\NEW\*.PIC and ..\*.PIC becomes C:\*.PIC. The current directory must start with a drive and a
// backslash, as ResolveDots keeps the first three characters untouched.
std::string FullPattern(std::string_view typed, std::string_view current_directory) {
  std::string_view drive = HasDrive(typed) ? typed.substr(0, 2) : std::string_view();
  std::string_view rest = typed.substr(drive.size());
  std::string path;
  if (rest.starts_with('\\')) {
    path = std::string(drive.empty() ? current_directory.substr(0, 2) : drive);
    path += rest;
  } else {
    path = current_directory;
    if (!path.ends_with('\\')) path += '\\';
    path += rest;
  }
  return ResolveDots(path);
}

int ScanPattern(PickerLists& lists) {
  PickerFileList& files = lists.files;
  PickerSubdirectoryList& subdirectories = lists.subdirectories;
  files.names.clear();
  subdirectories.names.clear();
  std::string directory = DirectoryPart(lists.pattern);
  bool below_root = directory.size() > 3;
  std::size_t room = kMaxPickerSubdirectories - (below_root ? 1 : 0);
  int error =
      Collect(directory + "*.*", platform::dos::kAttributeDirectory, room, subdirectories.names);
  if (error == 0) error = Collect(lists.pattern, 0, kMaxPickerFiles, files.names);
  if (error != 0) {
    files.names.clear();
    subdirectories.names.clear();
    return error;
  }
  if (below_root) subdirectories.names.emplace_back("..");
  std::sort(subdirectories.names.begin(), subdirectories.names.end());
  std::sort(files.names.begin(), files.names.end());

  // The remembered items came from another listing: they are kept only where they
  // still name an item of this one.
  files.remembered = std::min(files.remembered, FileCount(files));
  subdirectories.remembered =
      std::min(subdirectories.remembered, SubdirectoryCount(subdirectories));
  // cur is 1 even when no file was found, so code that indexes names has to compare it with the
  // count, as TakeSelection does.
  files.cur = std::max(1, files.remembered);
  files.top = files.cur > kFilesShown ? files.cur - kFilesShown + 1 : 1;
  subdirectories.cur = 0;
  subdirectories.top = 1;
  lists.focus = PickerFocus::kFiles;
  return 0;
}

std::string SubdirectoryPattern(const PickerLists& lists) {
  const PickerSubdirectoryList& subdirectories = lists.subdirectories;
  std::string directory = DirectoryPart(lists.pattern);
  const std::string& name = subdirectories.names[std::size_t(subdirectories.cur - 1)];
  if (name != "..") return directory + name + "\\";
  std::size_t slash = directory.rfind('\\', directory.size() - 2);
  return directory.substr(0, slash + 1);
}

// Up and Down move one item, scrolling by one when the current item leaves the page.
void StepOne(int& cur, int& top, int count, int shown, int key) {
  // The && chain also does the moving: with 5 shown, top 3 and cur 7, Down makes cur 8, which is
  // past the page's last item, 7, so top becomes 4.
  if (key == kKeyUp && cur > 1 && --cur < top) --top;
  if (key == kKeyDown && cur < count && ++cur > top + shown - 1) ++top;
}

bool MoveInFiles(PickerFileList& files, int key) {
  int count = FileCount(files);
  int& cur = files.cur;
  int& top = files.top;
  switch (key) {
    case kKeyUp:
    case kKeyDown:
      StepOne(cur, top, count, kFilesShown, key);
      return true;
    case kKeyLeft:
      if (cur > 8) {
        cur -= 8;
        if (cur < top) top = std::max(1, top - 8);
      } else if (count > kFilesShown) {
        top = 1;
      }
      return true;
    case kKeyRight:
      if (cur + 8 <= count) {
        cur += 8;
        if (cur > top + kFilesShown - 1) top = std::min(top + 8, LastTop(count, kFilesShown));
      } else if (count > kFilesShown) {
        top = LastTop(count, kFilesShown);
      }
      return true;
    case kKeyPgUp:
      if (cur > kFilesShown) {
        cur -= kFilesShown;
        top = std::max(1, top - kFilesShown);
      } else {
        top = 1;
      }
      return true;
    case kKeyPgDn:
      // If less than a page remains, cur stays. It is then at or past LastTop, so the last page
      // still shows it.
      if (count > kFilesShown && cur + kFilesShown <= count) {
        cur += kFilesShown;
        top = std::min(top + kFilesShown, LastTop(count, kFilesShown));
      } else {
        top = LastTop(count, kFilesShown);
      }
      return true;
    case kKeyHome:
      cur = 1;
      top = 1;
      return true;
    case kKeyEnd:
      cur = std::max(1, count);
      top = count >= kFilesShown ? LastTop(count, kFilesShown) : 1;
      return true;
    default:
      return false;
  }
}

bool MoveInSubdirectories(PickerSubdirectoryList& subdirectories, int key) {
  int count = SubdirectoryCount(subdirectories);
  int& cur = subdirectories.cur;
  int& top = subdirectories.top;
  switch (key) {
    case kKeyUp:
    case kKeyDown:
      StepOne(cur, top, count, kSubdirectoriesShown, key);
      return true;
    case kKeyHome:
      cur = std::min(1, count);
      top = 1;
      return true;
    case kKeyEnd:
      cur = count;
      top = count > kSubdirectoriesShown ? LastTop(count, kSubdirectoriesShown) : 1;
      return true;
    default:
      return false;
  }
}

void FocusSubdirectories(PickerLists& lists) {
  PickerSubdirectoryList& subdirectories = lists.subdirectories;
  lists.files.remembered = lists.files.cur;
  lists.files.cur = 0;
  int count = SubdirectoryCount(subdirectories);
  subdirectories.cur = std::min(std::max(1, subdirectories.remembered), count);
  // ScanPattern resets top but keeps remembered, so the item may lie off the page; top then moves
  // to make it the last one shown.
  if (subdirectories.cur > subdirectories.top + kSubdirectoriesShown - 1 ||
      subdirectories.cur < subdirectories.top)
    subdirectories.top = std::max(1, subdirectories.cur - kSubdirectoriesShown + 1);
  lists.focus = PickerFocus::kSubdirectories;
}

// The focus functions fit together as a ring: files, subdirectories, field, files. This one clears
// the subdirectories' cur, which FocusFiles leaves as it finds it.
void FocusField(PickerLists& lists) {
  lists.subdirectories.remembered = lists.subdirectories.cur;
  lists.subdirectories.cur = 0;
  lists.focus = PickerFocus::kField;
}

void FocusFiles(PickerLists& lists) {
  lists.files.cur = std::max(1, lists.files.remembered);
  lists.focus = PickerFocus::kFiles;
}

void TakeSelection(PickerLists& lists) {
  const PickerFileList& files = lists.files;
  // Without a current file the old selection stays; a cur of 1 in an empty list clears it.
  if (files.cur < 1) return;
  lists.selection = files.cur <= FileCount(files) ? files.names[std::size_t(files.cur - 1)] : "";
}

std::string FieldText(const PickerLists& lists) {
  return common::UpperCase(DirectoryPart(lists.pattern) + lists.selection);
}

std::string PositionText(const PickerFileList& files) {
  // With the focus elsewhere cur is 0, and the remembered item keeps the text steady.
  int shown = files.cur > 0 ? files.cur : std::max(1, files.remembered);
  if (files.names.empty()) shown = 0;
  return " " + std::to_string(shown) + " of " + std::to_string(FileCount(files)) + " ";
}

int ThumbCell(int current, int count, int cells, int per_cell_divisor) {
  // A count of 100 with divisor 10 gives step 10, so item 55 of a 12-cell bar lands in cell 6. The
  // step is at least 1, which keeps short lists from dividing by zero. The clamp leaves out the
  // first and last cells and needs cells to be at least 3.
  int step = std::max(1, count / per_cell_divisor);
  return std::clamp(current / step + 1, 2, cells - 1);
}

std::string ShownName(std::string_view name, std::size_t width) {
  // The ~ takes the last column, so width must be at least 1: LONGNAME.TXT in 8 columns becomes
  // LONGNAM~.
  if (name.size() > width) return std::string(name.substr(0, width - 1)) + "~";
  std::string shown(name);
  shown.resize(width, ' ');
  return shown;
}

}  // namespace resedit::ui
